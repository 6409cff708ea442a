#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include <algorithm>

namespace engine {

AutoreleasePool::AutoreleasePool() { _objects.reserve(150); PoolManager::getInstance()->push(this); }

AutoreleasePool::AutoreleasePool(bool) { _objects.reserve(150); }

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing can run destructors that autorelease more objects; those land
    // in the fresh vector and wait for the next drain.
    if (_clearing) return; // a destructor drained the pool it is being drained from
    _clearing = true;
    // Both vectors keep their capacity, so a steady frame allocates nothing here.
    _releasing.swap(_objects);
    for (Ref* obj : _releasing) obj->release();
    _releasing.clear();
    _clearing = false;
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

PoolManager* PoolManager::getInstance() {
    static PoolManager* instance = [] {
        auto* pm = new PoolManager();
        pm->push(new AutoreleasePool(true)); // the process-wide bottom pool, never destroyed
        return pm;
    }();
    return instance;
}

PoolManager::PoolManager() { _pools.reserve(10); }

void PoolManager::push(AutoreleasePool* pool) { _pools.push_back(pool); }
void PoolManager::pop() { if (!_pools.empty()) _pools.pop_back(); }

bool PoolManager::isObjectInPools(Ref* obj) const {
    for (auto* p : _pools) if (p->contains(obj)) return true;
    return false;
}

} // namespace engine
