/*
 * Counts references and deletes an object when release() takes away the last one. Construction and
 * destruction also maintain the object ids and the live count, which are plain shared integers
 * without a lock.
 */
#include "engine/base/Ref.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Assert.h"

namespace engine {

static RefDestroyHook sDestroyHook = nullptr;
static unsigned int sNextID = 1;
static long sLive = 0;

Ref::Ref() : _ID(sNextID++) { ++sLive; }

Ref::~Ref() {
    --sLive;
    if (_poolEntries != 0) PoolManager::getInstance()->removeObject(this);
    // The derived parts are already destroyed at this point, so the hook may use the pointer only
    // as a plain Ref.
    if (_scriptRefId != 0 && sDestroyHook) sDestroyHook(this);
}

void Ref::retain() {
    ENGINE_ASSERT(_referenceCount > 0, "reference count should be greater than 0");
    ++_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(_referenceCount > 0, "reference count should be greater than 0");
    // Keeps the unsigned count from wrapping round if execution continues past the assertion.
    if (_referenceCount == 0) return;
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

void Ref::setDestroyHook(RefDestroyHook hook) { sDestroyHook = hook; }
long Ref::liveObjectCount() { return sLive; }

} // namespace engine
