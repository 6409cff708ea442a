#pragma once
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Array;
class EGLTouchDelegate;
class Touch;

enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2, FixedHeight = 3, FixedWidth = 4, Unknown = 5 };

// The surface the director draws to: frame size in pixels, the design resolution
// and the viewport and scissor mapping from points to pixels.
class GLView {
public:
    virtual ~GLView();

    // The host's view, made before the renderer starts; the boot hands it to the director.
    static GLView* getShared();
    static void setShared(GLView* view);

    virtual bool isOpenGLReady() = 0;
    // The frame is drawn: hand it to the rasteriser. A view may show it only
    // at presentFrame(), so that rasterising it overlaps the next update.
    virtual void swapBuffers() = 0;
    // Shows a frame swapBuffers() handed over and kept back, if any. The
    // director calls it before drawing the next frame, the host before it
    // waits for the next frame's time.
    virtual void presentFrame() {}
    virtual void end() = 0;
    virtual bool makeCurrent() { return true; }
    // Shows or hides the on-screen keyboard; the host decides what that means.
    virtual void setIMEKeyboardState(bool open);
    std::function<void(bool)> onKeyboardState;

    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    void setViewPortInPoints(float x, float y, float w, float h);
    void setScissorInPoints(float x, float y, float w, float h);
    bool isScissorEnabled() const;
    // The current scissor box, in points.
    Rect getScissorRect() const;

    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lands in the frame, in pixels from the bottom left.
    const Rect& getViewPortRect() const { return _viewPortRect; }

    // A point in view pixels (origin top left) to design points (origin top left).
    Point viewToPoints(float x, float y) const;

    // Reads the whole frame buffer; rows top to bottom, RGBA8888.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    // Touch input from the host: platform ids and view pixels (origin top left).
    // Each finger gets a Touch (id = its slot) for as long as it is down.
    static constexpr int kMaxTouches = 5;
    void setTouchDelegate(EGLTouchDelegate* delegate) { _touchDelegate = delegate; }
    EGLTouchDelegate* getTouchDelegate() const { return _touchDelegate; }
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

protected:
    GLView() = default;
    void updateDesignResolution();

    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::Unknown;
    Rect _viewPortRect;
    float _scaleX = 1, _scaleY = 1;
    RefPtr<Array> _moveSet; // reused by handleTouchesMove

private:
    // Collects the touches of ids that are down, updated, and frees their slots.
    void endOrCancelTouches(Array* set, int num, int ids[], float xs[], float ys[]);
    EGLTouchDelegate* _touchDelegate = nullptr; // the director's dispatcher, which outlives views
    Touch* _touches[kMaxTouches] = {};          // owned: one reference each
    int _touchIds[kMaxTouches] = {};
};

// Offscreen EGL surface (Mesa surfaceless platform), with depth and an 8-bit stencil.
class HeadlessGLView : public GLView {
public:
    static HeadlessGLView* create(int width, int height);
    ~HeadlessGLView() override;
    bool isOpenGLReady() override { return _ready; }
    void swapBuffers() override;
    void end() override;
    bool makeCurrent() override;
    void setFrameSize(float width, float height) override;

private:
    HeadlessGLView() = default;
    bool init(int width, int height);
    bool createSurface(int width, int height);
    void* _display = nullptr;
    void* _config = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    void* _frameFence = nullptr; // the last swapped frame's EGL fence, if the display has fences
    bool _ready = false;
};

// A desktop window with a GL ES 2.0 context through SDL2.
class SDLGLView : public GLView {
public:
    static SDLGLView* create(const std::string& title, int width, int height);
    ~SDLGLView() override;
    bool isOpenGLReady() override { return _window != nullptr; }
    void swapBuffers() override;
    void presentFrame() override;
    void end() override;
    bool makeCurrent() override;
    void* getWindow() const { return _window; }

private:
    SDLGLView() = default;
    void* _window = nullptr;
    void* _context = nullptr;
    bool _framePending = false; // flushed, not yet swapped to the window
};

} // namespace engine
