#pragma once
#include "engine/base/Geometry.h"

namespace engine {

// What the keyboard reports when it shows or hides.
struct IMEKeyboardNotificationInfo {
    Rect begin;     // keyboard frame before the animation
    Rect end;       // keyboard frame after it
    float duration = 0; // animation length in seconds
};

// Something that can take text from the input method. Delegates register with
// the IME dispatcher for their whole life; at most one is attached at a time.
class IMEDelegate {
public:
    virtual ~IMEDelegate();
    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* text, int len) { (void)text; (void)len; }
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return ""; }

    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& info) { (void)info; }

protected:
    IMEDelegate();
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;
};

} // namespace engine
