#pragma once
#include <utility>

namespace engine {

// Retaining pointer for fields that own a reference to an engine object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : _p(o._p) { if (_p) _p->retain(); }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : _p(o.get()) { if (_p) _p->retain(); }
    ~RefPtr() { if (_p) _p->release(); }

    // Takes over the reference a new object starts with, retaining nothing:
    // the object goes with its last holder, not with the next pool drain.
    // For scratch objects (a decoded image on its way into a texture) that
    // would otherwise pile up until the end of the frame.
    static RefPtr adopt(T* p) {
        RefPtr r;
        r._p = p;
        return r;
    }

    RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { T* old = _p; _p = o._p; o._p = nullptr; if (old) old->release(); }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

    // Retain the new object before releasing the old one, so that assigning an
    // object that is only kept alive by the old one is safe.
    void reset(T* p = nullptr) {
        if (p == _p) return;
        if (p) p->retain();
        T* old = _p;
        _p = p;
        if (old) old->release();
    }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }

private:
    T* _p = nullptr;
};

} // namespace engine
