#pragma once

namespace player {

// Turns the window's minimise and restore events into the application's
// background and foreground steps. SDL reports a restore after a maximised
// window is brought back to its size as well; that is no return from the
// background, so foreground follows only a background.
class WindowLifecycle {
public:
    // True when the background steps are to run.
    bool minimized();
    // True when the foreground steps are to run.
    bool restored();
    bool inBackground() const { return _background; }

private:
    bool _background = false;
};

} // namespace player
