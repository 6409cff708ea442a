/*
 * Lets scripts read the frame size and set the design size through the director's current view;
 * without a view, the setter does nothing.
 */
#include "app/DirectorHelper.h"
#include "engine/view/GLView.h"
#include "engine/scene/Director.h"

namespace elf {

engine::Size DirectorHelper::getFrameSize() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : engine::Size();
}

void DirectorHelper::setDesignResolutionSize(float width, float height) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) return;
    view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ShowAll);
    // The projection was built for the old design size and has to be rebuilt after the change.
    director->reshapeProjection();
}

} // namespace elf
