/*
 * Gives the engine an OpenGL ES 2 context without a window, drawing into an EGL pbuffer. create
 * runs init, which takes the shared display, picks a config, creates the context and then the
 * pbuffer, and makes both current. A later change of frame size replaces the pbuffer and keeps the
 * context with its textures and shaders. swapBuffers paces the frames through the fence in
 * _frameFence. end gives back fence, surface and context but leaves the display initialised, since
 * other views may share it.
 */
#include "engine/view/GLView.h"
#include "engine/base/Log.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstring>
#include "engine/renderer/GL.h"

namespace engine {

namespace {
// The first call's outcome, failure included, is kept for the life of the process, so a later call
// returns it without trying again.
EGLDisplay sharedDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static bool tried = false;
    if (tried) return display;
    tried = true;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs no display server. The default display is the fallback when
    // the entry point is missing or yields no display.
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log("HeadlessGLView: no EGL display (error 0x%04X)", eglGetError());
        // A display that was found but did not initialise is dropped too, so callers have one
        // value to test.
        display = EGL_NO_DISPLAY;
    }
    return display;
}
} // namespace

HeadlessGLView* HeadlessGLView::create(int width, int height) {
    auto* v = new HeadlessGLView();
    // A half-built view can be deleted: the destructor runs end, which releases just what init had
    // stored so far.
    if (!v->init(width, height)) {
        delete v;
        return nullptr;
    }
    return v;
}

bool HeadlessGLView::init(int width, int height) {
    EGLDisplay d = sharedDisplay();
    if (d == EGL_NO_DISPLAY) return false;
    // Stored before the steps that can fail, because end does nothing while _display is null.
    _display = d;
    const EGLint attrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                            EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint n = 0;
    // eglChooseConfig can succeed with no match, hence the test of n. The sizes asked for are
    // minimums.
    if (!eglChooseConfig(d, attrs, &config, 1, &n) || n < 1) {
        log("HeadlessGLView: no EGL config with depth 24 / stencil 8");
        return false;
    }
    _config = config;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        log("HeadlessGLView: cannot create a GL ES 2 context (0x%04X)", eglGetError());
        return false;
    }
    _context = ctx;
    // Needs _display, _config and _context in place, as it finishes by making the context current.
    if (!createSurface(width, height)) return false;
    _ready = true;
    // The qualified call bypasses the override, which with _ready set could build the pbuffer a
    // second time.
    GLView::setFrameSize(float(width), float(height));
    return true;
}

bool HeadlessGLView::createSurface(int width, int height) {
    const EGLint pbAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // The new surface is created before the old one is touched, so a failure leaves the old one in
    // use.
    EGLSurface s = eglCreatePbufferSurface(_display, static_cast<EGLConfig>(_config), pbAttrs);
    if (s == EGL_NO_SURFACE) {
        log("HeadlessGLView: cannot create a %dx%d surface (0x%04X)", width, height, eglGetError());
        return false;
    }
    if (_surface) {
        // EGL puts off destroying a surface while it is current, so it is unbound first.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(_display, static_cast<EGLSurface>(_surface));
    }
    _surface = s;
    return makeCurrent();
}

void HeadlessGLView::setFrameSize(float width, float height) {
    // Sizes are compared in whole pixels: going from 640.0 to 640.5 keeps the pbuffer. Until init
    // has finished, only the size is recorded.
    if (_ready && (int(width) != int(_frameSize.width) || int(height) != int(_frameSize.height)))
        createSurface(int(width), int(height));
    GLView::setFrameSize(width, height);
}

bool HeadlessGLView::makeCurrent() {
    return eglMakeCurrent(_display, static_cast<EGLSurface>(_surface), static_cast<EGLSurface>(_surface),
                          static_cast<EGLContext>(_context)) == EGL_TRUE;
}

namespace {
struct FenceCalls {
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
};

// Looked up on the first call; d is ignored afterwards, which works because views share one
// display. The three pointers are either all set or all null, so testing create is enough.
const FenceCalls& fenceCalls(EGLDisplay d) {
    static FenceCalls calls = [d] {
        FenceCalls c;
        const char* ext = eglQueryString(d, EGL_EXTENSIONS);
        if (ext && std::strstr(ext, "EGL_KHR_fence_sync")) {
            c.create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
            c.wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
            c.destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
            if (!c.create || !c.wait || !c.destroy) c = FenceCalls();
        }
        return c;
    }();
    return calls;
}
} // namespace

// A pbuffer has one buffer, so "swapping" only hands the frame to the
// rasteriser. Waiting for the frame before it (not this one) lets this frame's
// rasterising overlap the next frame's update and visit, with at most one
// frame in flight. Read-backs (glReadPixels) wait for finished pixels themselves.
void HeadlessGLView::swapBuffers() {
    EGLDisplay d = static_cast<EGLDisplay>(_display);
    const FenceCalls& fences = fenceCalls(d);
    if (!fences.create) {
        glFinish();
        return;
    }
    EGLSyncKHR previous = static_cast<EGLSyncKHR>(_frameFence);
    // The fence goes in after this frame's commands and before the flush, so the flush submits
    // both. Frame 1 has no previous fence and does not wait; frame 2 waits for fence 1, frame 3
    // for fence 2.
    _frameFence = fences.create(d, EGL_SYNC_FENCE_KHR, nullptr);
    glFlush();
    if (previous) {
        fences.wait(d, previous, 0, EGL_FOREVER_KHR);
        fences.destroy(d, previous);
    }
    // Without a fence the next call would have nothing to wait for, so this frame is finished
    // here.
    if (!_frameFence) glFinish();
}

// Runs from the destructor as well, so it has to cope with a second call and with a view that init
// left incomplete. Unbinding the context first lets the destroy calls take effect at once.
void HeadlessGLView::end() {
    if (!_display) return;
    if (_frameFence) {
        fenceCalls(static_cast<EGLDisplay>(_display)).destroy(static_cast<EGLDisplay>(_display),
                                                              static_cast<EGLSyncKHR>(_frameFence));
        _frameFence = nullptr;
    }
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(_display, static_cast<EGLSurface>(_surface));
    if (_context) eglDestroyContext(_display, static_cast<EGLContext>(_context));
    _surface = _context = nullptr;
    _ready = false;
}

HeadlessGLView::~HeadlessGLView() { end(); }

} // namespace engine
