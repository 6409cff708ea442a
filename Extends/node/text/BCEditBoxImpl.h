/*
 * Abstract interface between an edit box and the platform code that takes in and shows its text.
 * The box pushes settings, text and geometry in through the setters and asks for entry with
 * openKeyboard. What happens during entry goes back through the delegate pointer, the only state
 * kept at this level.
 */
#pragma once
#include "Extends/node/text/BCEditBoxDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include <string>

namespace engine {
namespace extension {

// The platform part of an edit box: where the text is entered and shown.
class BCEditBoxImpl {
public:
    virtual ~BCEditBoxImpl() = default;
    virtual bool initWithSizeAndFont(const Size& size, const char* fontName) = 0;
    virtual void setFontColor(const Color4F& color) = 0;
    virtual void setPlaceholderFontColor(const Color4F& color) = 0;
    virtual void setInputMode(int mode) = 0;
    virtual void setInputFlag(int flag) = 0;
    virtual void setMaxLength(int length) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(int type) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* text) = 0;
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const Point& position) = 0;
    virtual void setContentSize(const Size& size) = 0;
    virtual void visit() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool getVisible() = 0;

    void setDelegate(BCEditBoxDelegate* delegate) { _delegate = delegate; }
    BCEditBoxDelegate* getDelegate() const { return _delegate; }

protected:
    // Null until setDelegate is called, so an implementation has to test it before each use.
    // Whoever sets it must keep the delegate alive, or set null again, for as long as this object
    // may call it.
    BCEditBoxDelegate* _delegate = nullptr; // not owned
};

} // namespace extension
} // namespace engine
