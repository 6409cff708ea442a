/*
 * Builds layers by name through one shared table of creator functions. A name must be registered
 * before it is asked for; the first registration stands, and a second one under the same name
 * returns false.
 */
#include "Common/VeskController/VeskCCLayerFactory.h"
#include "engine/base/Log.h"

namespace VESK {

VeskCCLayerFactory* VeskCCLayerFactory::getInstance() {
    static VeskCCLayerFactory* instance = new VeskCCLayerFactory(); // never destroyed
    return instance;
}

bool VeskCCLayerFactory::registerLayer(const char* name, Creator creator) {
    if (!name || !*name || !creator) {
        engine::log("argments invaild at registerLayer");
        return false;
    }
    if (!_creators.emplace(name, creator).second) {
        engine::log("error at registerLayer");
        return false;
    }
    return true;
}

VeskCCLayer* VeskCCLayerFactory::getVeskCCLayer(const char* name) {
    if (!name || !*name) return nullptr;
    auto it = _creators.find(name);
    if (it == _creators.end()) return nullptr;
    // No reference is taken here: a layer from an autoreleasing creator such as
    // VeskCCLayer::create must be retained by the caller to outlive the pool.
    VeskCCLayer* layer = it->second();
    if (layer) layer->setCCLayerName(name);
    return layer;
}

} // namespace VESK
