#pragma once
#include "engine/input/IMEDelegate.h"
#include <vector>

namespace engine {

// Routes input-method text to the attached delegate and keyboard notifications
// to every registered one. A singleton that lives for the whole process.
class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    void dispatchInsertText(const char* text, int len);
    void dispatchDeleteBackward();
    // The attached delegate's text, or "" when none is attached.
    const char* getContentText();

    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info);

    IMEDelegate* getAttachedDelegate() const { return _attached; }
    bool hasDelegate(IMEDelegate* delegate) const;

private:
    friend class IMEDelegate;
    IMEDispatcher() = default;
    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    // Attaching detaches the current delegate first; both must agree.
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    template <class F>
    void forEachDelegate(F f);

    std::vector<IMEDelegate*> _delegates; // each removes itself in its destructor
    IMEDelegate* _attached = nullptr;
};

} // namespace engine
