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

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
    ++object->_poolEntries;
}

void AutoreleasePool::removeObject(Ref* object) {
    size_t n = _objects.size();
    _objects.erase(std::remove(_objects.begin(), _objects.end(), object), _objects.end());
    object->_poolEntries -= static_cast<unsigned int>(n - _objects.size());
    // A drain in progress skips the entries it has not reached yet.
    for (Ref*& r : _releasing) {
        if (r == object) {
            r = nullptr;
            --object->_poolEntries;
        }
    }
}

void AutoreleasePool::clear() {
    // Releasing can run destructors that autorelease more objects; those land
    // in the fresh vector and wait for the next drain.
    if (_clearing) return; // a destructor drained the pool it is being drained from
    _clearing = true;
    // Both vectors keep their capacity, so a steady frame allocates nothing here.
    _releasing.swap(_objects);
    for (size_t i = 0; i < _releasing.size(); ++i) {
        Ref* obj = _releasing[i];
        if (!obj) continue;
        --obj->_poolEntries;
        obj->release();
    }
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

void PoolManager::removeObject(Ref* obj) {
    for (auto* p : _pools) {
        if (obj->_poolEntries == 0) return;
        p->removeObject(obj);
    }
}

bool PoolManager::isObjectInPools(Ref* obj) const {
    for (auto* p : _pools) if (p->contains(obj)) return true;
    return false;
}

} // namespace engine
