#include "engine/view/GLView.h"
#include "engine/base/Log.h"
#include "engine/renderer/GL.h"
#include <SDL.h>

namespace engine {

SDLGLView* SDLGLView::create(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SDLGLView: SDL video unavailable: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w) {
        log("SDLGLView: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        log("SDLGLView: cannot create a GL ES 2 context: %s", SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    auto* v = new SDLGLView();
    v->_window = w;
    v->_context = ctx;
    v->GLView::setFrameSize(float(width), float(height));
    return v;
}

bool SDLGLView::makeCurrent() {
    return _window && SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context)) == 0;
}

// A window swap waits for the whole frame to be rasterised (and, with a
// software rasteriser, copies it to the window) before it returns. Swapping
// when the next frame starts drawing, after its update, lets the rasteriser
// work while the scripts run; read-backs before the swap see this frame.
void SDLGLView::swapBuffers() {
    if (!_window) return;
    glFlush();
    _framePending = true;
}

void SDLGLView::presentFrame() {
    if (!_framePending) return;
    _framePending = false;
    if (_window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

void SDLGLView::end() {
    _framePending = false;
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    _context = nullptr;
    _window = nullptr;
}

SDLGLView::~SDLGLView() { end(); }

} // namespace engine
