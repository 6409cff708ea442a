/*
 * Provides one shared player whose operations do nothing, so callers need no platform checks.
 * Since play() starts nothing, playEnd() is not called from here, and code that waits for it would
 * not continue.
 */
#include "Extends/webview/VideoView.h"

namespace elf {

VideoView* VideoView::getInstance() {
    static VideoView* instance = new VideoView(); // lives for the process
    return instance;
}

void VideoView::initWithFrame(float, float, float, float) {}
void VideoView::play(const char*) {}
void VideoView::pause() {}
void VideoView::resume() {}
void VideoView::removeVideoView() {}
void VideoView::setVisible(bool) {}
void VideoView::addButton(const char*, const char*, float, float) {}
void VideoView::addButtonByText(const char*, float, float) {}
void VideoView::setTextButtonTextColor(int, int, int) {}
void VideoView::setButtonEnable(bool) {}
void VideoView::setSoundOn(bool) {}

} // namespace elf
