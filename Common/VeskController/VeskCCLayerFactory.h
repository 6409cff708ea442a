#pragma once
#include "Common/VeskController/VeskCCLayer.h"
#include <map>
#include <string>

namespace VESK {

// Makes named layers from registered creator functions.
class VeskCCLayerFactory : public VeskObject {
public:
    typedef VeskCCLayer* (*Creator)();

    static VeskCCLayerFactory* getInstance();
    bool registerLayer(const char* name, Creator creator);
    // A new layer from the creator with its name set, or null.
    VeskCCLayer* getVeskCCLayer(const char* name);

private:
    std::map<std::string, Creator> _creators;
};

} // namespace VESK
