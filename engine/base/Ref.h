#pragma once
#include <cstdint>

namespace engine {

class Ref;
// Called from ~Ref so the script host can drop the script value bound to a dying object.
using RefDestroyHook = void (*)(Ref*);

// Reference-counted base of every engine object. A new object starts with one
// reference owned by its creator; create() functions hand that reference to the
// current autorelease pool.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int retainCount() const { return _referenceCount; }

    unsigned int getObjectID() const { return _ID; }

    // Script identity: nonzero once a script value has been made for this object.
    int _scriptRefId = 0;

    static void setDestroyHook(RefDestroyHook hook);
    static long liveObjectCount();

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    friend class AutoreleasePool;
    friend class PoolManager;
    unsigned int _referenceCount = 1;
    // Pool entries still waiting to release this object; a destroyed object
    // takes them back so no drain touches it afterwards.
    unsigned int _poolEntries = 0;
    unsigned int _ID;
};

template <class T>
inline T* autoreleased(T* obj) {
    if (obj) obj->autorelease();
    return obj;
}

} // namespace engine
