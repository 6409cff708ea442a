/*
 * Ties the event listener to the life of its layer: active from the constructor on, resigned and
 * emptied in the destructor, before the target is gone.
 */
#include "Common/VeskController/VeskCCLayer.h"
#include "engine/base/Log.h"

namespace VESK {

VeskCCLayer* VeskCCLayer::create() {
    auto* l = new VeskCCLayer();
    if (l->init()) return engine::autoreleased(l);
    delete l;
    return nullptr;
}

VeskCCLayer::VeskCCLayer() {
    _listener = VeskEventListener::createWithTarget(this);
    _listener->active();
}

VeskCCLayer::~VeskCCLayer() {
    _listener->resign();
    _listener->removeEvents();
    engine::log("%s dealloc", _name.c_str());
}

} // namespace VESK
