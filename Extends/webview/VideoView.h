#pragma once
#include "Extends/webview/IVideoView.h"

namespace elf {

// The intro video player. This platform plays no video: every operation but
// the listener's is a no-operation.
class VideoView {
public:
    static VideoView* getInstance();

    // Not retained: the application object, which outlives it.
    void setListener(IVideoView* listener) { _listener = listener; }
    IVideoView* getListener() const { return _listener; }

    void initWithFrame(float x, float y, float w, float h);
    void play(const char* file);
    void pause();
    void resume();
    void removeVideoView();
    void setVisible(bool visible);
    void addButton(const char* normal, const char* selected, float x, float y);
    void addButtonByText(const char* text, float x, float y);
    void setTextButtonTextColor(int r, int g, int b);
    void setButtonEnable(bool enable);
    void setSoundOn(bool on);

private:
    VideoView() = default;
    IVideoView* _listener = nullptr;
};

} // namespace elf
