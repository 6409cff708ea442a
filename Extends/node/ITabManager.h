#pragma once

namespace engine {
class Array;
}

namespace elf {

// A node that keeps a tab group: tab nodes join the array of their nearest
// ancestor that answers with one.
class ITabManager {
public:
    virtual ~ITabManager() = default;
    virtual engine::Array* getTabNodeManage() = 0;
};

} // namespace elf
