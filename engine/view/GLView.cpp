/*
 * Maps design points to frame pixels and turns the host's touch events into Touch objects for the
 * delegate. A change of frame size or design resolution recomputes the scales and the centred
 * viewport rectangle, which the viewport, scissor and touch conversions then share. Touches live
 * in a small table of slots keyed by platform id: begin fills a slot, move updates it, end and
 * cancel empty it before the delegate hears of it.
 */
#include "engine/view/GLView.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/renderer/GLStateCache.h"
#include <algorithm>
#include <cstring>

namespace engine {

static GLView* sSharedView = nullptr;

GLView::~GLView() {
    // Keeps getShared() from returning a destroyed view, while a view that has since replaced this
    // one stays registered.
    if (sSharedView == this) sSharedView = nullptr;
}

GLView* GLView::getShared() { return sSharedView; }
void GLView::setShared(GLView* view) { sSharedView = view; }

void GLView::setIMEKeyboardState(bool open) {
    if (onKeyboardState) onKeyboardState(open);
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    // Until a design resolution is set, the design size follows the frame, so one point is one
    // pixel.
    if (_designSize.width == 0 || _policy == ResolutionPolicy::Unknown) {
        _designSize = _frameSize;
        _viewPortRect = Rect(0, 0, width, height);
        _scaleX = _scaleY = 1;
    } else {
        updateDesignResolution();
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("GLView: ignoring design resolution %gx%g", width, height);
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

// With a 1920x1080 frame and a 960x640 design the raw scales are 2 and 1.6875. NoBorder takes 2,
// giving a 1920x1280 viewport at y -100, cropped top and bottom. ShowAll takes 1.6875, giving
// 1620x1080 at x 150, with bars left and right. ExactFit keeps both scales and stretches.
void GLView::updateDesignResolution() {
    // Avoids dividing by zero; the previous scales and viewport stay until both sizes are
    // positive.
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || _designSize.width <= 0 || _designSize.height <= 0) return;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::NoBorder:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::ShowAll:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FixedHeight:
        _scaleX = _scaleY;
        // The design width is replaced by what the frame shows at this scale: 1920 / 1.6875 is
        // 1137.8, rounded up to 1138 so that no gap is left at the sides. The height is untouched,
        // so a later frame size starts from the same scale rule.
        _designSize.width = std::ceil(_frameSize.width / _scaleX);
        break;
    case ResolutionPolicy::FixedWidth:
        _scaleY = _scaleX;
        _designSize.height = std::ceil(_frameSize.height / _scaleY);
        break;
    default:
        break;
    }
    float vpW = _designSize.width * _scaleX;
    float vpH = _designSize.height * _scaleY;
    _viewPortRect = Rect((_frameSize.width - vpW) / 2, (_frameSize.height - vpH) / 2, vpW, vpH);
}

// NoBorder crops the design, so only part of it is visible: in the 1920x1080 example 960x540
// points, starting at (0, 50).
Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NoBorder)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Point GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NoBorder)
        return Point((_designSize.width - _frameSize.width / _scaleX) / 2,
                     (_designSize.height - _frameSize.height / _scaleY) / 2);
    return Point();
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    glViewport(GLint(x * _scaleX + _viewPortRect.origin.x), GLint(y * _scaleY + _viewPortRect.origin.y),
               GLsizei(w * _scaleX), GLsizei(h * _scaleY));
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    gl::scissor(GLint(std::floor(x * _scaleX + _viewPortRect.origin.x)),
                GLint(std::floor(y * _scaleY + _viewPortRect.origin.y)), GLsizei(std::ceil(w * _scaleX)),
                GLsizei(std::ceil(h * _scaleY)));
}

bool GLView::isScissorEnabled() const { return gl::isScissorEnabled(); }

// Inverts the mapping of setScissorInPoints(). That call rounds to whole pixels, so the result can
// differ slightly from the points passed in.
Rect GLView::getScissorRect() const {
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    float x = (box[0] - _viewPortRect.origin.x) / _scaleX;
    float y = (box[1] - _viewPortRect.origin.y) / _scaleY;
    return Rect(x, y, box[2] / _scaleX, box[3] / _scaleY);
}

// The viewport is centred, so its top and bottom margins are equal and the same offset serves
// coordinates counted from the top.
Point GLView::viewToPoints(float x, float y) const {
    return Point((x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

bool GLView::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = int(_frameSize.width);
    height = int(_frameSize.height);
    if (width <= 0 || height <= 0) return false;
    gl::beginCustomDraw();
    std::vector<uint8_t> raw(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    // OpenGL returns the bottom row first, so the rows are copied in reverse order.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
    return true;
}

// ------------------------------------------------------------------ touches

void GLView::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    RefPtr<Array> set(Array::create());
    for (int i = 0; i < num; ++i) {
        bool known = false;
        for (int s = 0; s < kMaxTouches; ++s)
            if (_touches[s] && _touchIds[s] == ids[i]) known = true;
        // An id that is already down keeps its Touch and is not announced again; this also covers
        // an id repeated within one call.
        if (known) continue;
        int slot = -1;
        for (int s = 0; s < kMaxTouches && slot < 0; ++s)
            if (!_touches[s]) slot = s;
        if (slot < 0) {
            log("GLView: more than %d touches down, ignoring touch id %d", kMaxTouches, ids[i]);
            continue;
        }
        // The slot owns the reference from new until endOrCancelTouches() releases it.
        auto* t = new Touch();
        Point p = viewToPoints(xs[i], ys[i]);
        t->setTouchInfo(slot, p.x, p.y);
        _touches[slot] = t;
        _touchIds[slot] = ids[i];
        set->addObject(t);
    }
    if (set->count() == 0) return;
    if (_touchDelegate) _touchDelegate->touchesBegan(set, nullptr);
}

void GLView::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    // Moves come every frame while a finger is down: reuse one set unless a
    // handler kept the last one.
    if (!_moveSet || _moveSet->retainCount() > 1) _moveSet = autoreleased(new Array());
    // This second reference raises the retain count, so a move sent from inside a handler gets its
    // own set instead of emptying the one being delivered.
    RefPtr<Array> set = _moveSet;
    set->removeAllObjects();
    for (int i = 0; i < num; ++i) {
        for (int s = 0; s < kMaxTouches; ++s) {
            if (!_touches[s] || _touchIds[s] != ids[i]) continue;
            Point p = viewToPoints(xs[i], ys[i]);
            _touches[s]->setTouchInfo(s, p.x, p.y);
            set->addObject(_touches[s]);
            break;
        }
    }
    if (set->count() == 0) return;
    if (_touchDelegate) _touchDelegate->touchesMoved(set, nullptr);
    // The member outlives this call; emptying it stops it from holding on to touches whose slots
    // are freed later.
    set->removeAllObjects();
}

// Ids that are not down are skipped, so the set may stay empty and the callers then notify nobody.
// Slots are freed even when there is no delegate.
void GLView::endOrCancelTouches(Array* set, int num, int ids[], float xs[], float ys[]) {
    for (int i = 0; i < num; ++i) {
        for (int s = 0; s < kMaxTouches; ++s) {
            if (!_touches[s] || _touchIds[s] != ids[i]) continue;
            Point p = viewToPoints(xs[i], ys[i]);
            _touches[s]->setTouchInfo(s, p.x, p.y);
            set->addObject(_touches[s]); // the set keeps it alive through delivery
            _touches[s]->release();
            _touches[s] = nullptr;
            break;
        }
    }
}

void GLView::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    RefPtr<Array> set(Array::create());
    endOrCancelTouches(set, num, ids, xs, ys);
    if (set->count() == 0) return;
    if (_touchDelegate) _touchDelegate->touchesEnded(set, nullptr);
}

void GLView::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    RefPtr<Array> set(Array::create());
    endOrCancelTouches(set, num, ids, xs, ys);
    if (set->count() == 0) return;
    if (_touchDelegate) _touchDelegate->touchesCancelled(set, nullptr);
}

} // namespace engine
