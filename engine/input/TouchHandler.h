#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <cstddef>
#include <vector>

namespace engine {

class Touch;
class TouchDelegate;

// One registration in the touch dispatcher: a delegate and its priority (lower
// is served first). The handler holds a reference on its delegate when the
// delegate is an engine object.
class TouchHandler : public Ref {
public:
    enum class Kind { Standard, Targeted, Elf };

    ~TouchHandler() override;
    TouchDelegate* getDelegate() const { return _delegate; }
    int getPriority() const { return _priority; }
    void setPriority(int priority) { _priority = priority; }
    Kind getKind() const { return _kind; }

protected:
    TouchHandler(TouchDelegate* delegate, int priority, Kind kind);

private:
    TouchDelegate* _delegate; // kept alive through _delegateRef when it is a Ref
    RefPtr<Ref> _delegateRef;
    int _priority;
    Kind _kind;
};

// Receives every touch of a phase together.
class StandardTouchHandler : public TouchHandler {
public:
    static StandardTouchHandler* handlerWithDelegate(TouchDelegate* delegate, int priority);

private:
    StandardTouchHandler(TouchDelegate* d, int p) : TouchHandler(d, p, Kind::Standard) {}
};

// Receives one touch at a time; claims touches on began and sees only those
// afterwards; a swallowing handler keeps claimed touches from later handlers.
class TargetedTouchHandler : public TouchHandler {
public:
    static TargetedTouchHandler* handlerWithDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);

    bool isSwallowsTouches() const { return _swallowsTouches; }
    void setSwallowsTouches(bool s) { _swallowsTouches = s; }
    bool hasClaimed(Touch* touch) const;
    void claim(Touch* touch);
    void unclaim(Touch* touch);
    size_t claimedCount() const { return _claimed.size(); }

private:
    TargetedTouchHandler(TouchDelegate* d, int p, bool s) : TouchHandler(d, p, Kind::Targeted), _swallowsTouches(s) {}
    bool _swallowsTouches;
    std::vector<RefPtr<Touch>> _claimed;
};

// The framework's handler kind: no claimed set, no swallow flag; it receives
// every phase of every touch that reaches it.
class ElfTouchHandler : public TouchHandler {
public:
    static ElfTouchHandler* handlerWithDelegate(TouchDelegate* delegate, int priority);

private:
    ElfTouchHandler(TouchDelegate* d, int p) : TouchHandler(d, p, Kind::Elf) {}
};

} // namespace engine
