#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects added here are released once per add when the pool is cleared.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    void addObject(Ref* object);
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _objects.size(); }
    void removeObject(Ref* object);

private:
    friend class PoolManager;
    explicit AutoreleasePool(bool); // bottom pool: not pushed by itself
    std::vector<Ref*> _objects;
    std::vector<Ref*> _releasing;
    bool _clearing = false;
};

// Stack of pools; the director drains the bottom pool once per frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    AutoreleasePool* getCurrentPool() const { return _pools.back(); }
    void push(AutoreleasePool* pool);
    void pop();
    bool isObjectInPools(Ref* obj) const;
    // Takes every entry of `obj` out of every pool (it is being destroyed).
    void removeObject(Ref* obj);

private:
    PoolManager();
    std::vector<AutoreleasePool*> _pools;
};

} // namespace engine
