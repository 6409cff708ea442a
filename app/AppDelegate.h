#pragma once
#include "Extends/webview/IVideoView.h"

namespace elf {

// The application object: the engine calls it when launching, on entering the
// background and before returning to the foreground.
class AppDelegate : public IVideoView {
public:
    AppDelegate() = default;
    virtual ~AppDelegate() = default;

    // Director set-up, then enterGame(). Returns true.
    virtual bool applicationDidFinishLaunching();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    // Keys, tables, switches and the entry script.
    virtual void enterGame();
    // An intro video ended: drop the player, remember it was seen, enter the game.
    void playEnd() override;
};

} // namespace elf
