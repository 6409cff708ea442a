#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <vector>

namespace engine {

class KeypadDelegate;

enum ccKeypadMSGType { kTypeBackClicked = 1, kTypeMenuClicked = 2 };

// The back and menu keys, delivered to every registered delegate in order of
// registration. Changes made while a key is being delivered take effect after it.
class KeypadDispatcher : public Ref {
public:
    static KeypadDispatcher* create();
    ~KeypadDispatcher() override;

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void forceAddDelegate(KeypadDelegate* delegate);
    void forceRemoveDelegate(KeypadDelegate* delegate);
    bool dispatchKeypadMSG(ccKeypadMSGType type);
    unsigned int delegateCount() const { return unsigned(_handlers.size()); }

private:
    KeypadDispatcher() = default;
    struct Handler {
        KeypadDelegate* delegate; // kept alive through ref when it is a Ref
        RefPtr<Ref> ref;
    };
    std::vector<Handler> _handlers;
    std::vector<KeypadDelegate*> _toAdd, _toRemove;
    int _locked = 0;
};

} // namespace engine
