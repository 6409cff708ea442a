/*
 * Declares the Android implementation, which keeps the text, colours and dialog settings as plain
 * members. Colours and text are applied to the labels, while mode, return type and length limit
 * just wait for the dialog to be opened. Since entry happens in a modal dialog, the interface's
 * calls for closing the keyboard, moving, animating and visibility do nothing here.
 */
#pragma once
#include "Extends/node/text/BCEditBoxImpl.h"
#include "engine/base/RefPtr.h"

namespace elf {
class ElfEditBox;
class LabelNode;
} // namespace elf

namespace engine {
namespace extension {

// An edit box entered through the platform's modal text dialog and shown by
// two labels on the box: the text (masked for passwords, shortened to fit)
// or the placeholder.
class BCEditBoxImplAndroid : public BCEditBoxImpl {
public:
    explicit BCEditBoxImplAndroid(elf::ElfEditBox* box);
    ~BCEditBoxImplAndroid() override;

    bool initWithSizeAndFont(const Size& size, const char* fontName) override;
    void setFontColor(const Color4F& color) override;
    void setPlaceholderFontColor(const Color4F& color) override;
    void setInputMode(int mode) override { _inputMode = mode; }
    // Besides going to the dialog, the flag decides in setText whether stars are shown. Changing
    // it does not redraw the label, so a new flag shows at the next setText.
    void setInputFlag(int flag) override { _inputFlag = flag; }
    void setMaxLength(int length) override { _maxLength = length; }
    int getMaxLength() override { return _maxLength; }
    void setReturnType(int type) override { _returnType = type; }
    // Stays false even while the dialog is open, so it can't tell whether entry is in progress.
    bool isEditing() override { return false; }
    void setText(const char* text) override;
    // Points into _text, so it is valid only until the text is next set or this object is
    // destroyed.
    const char* getText() override { return _text.c_str(); }
    void setPlaceHolder(const char* text) override;
    void doAnimationWhenKeyboardMove(float, float) override {}
    void openKeyboard() override;
    void closeKeyboard() override {}
    void setPosition(const Point&) override {}
    void setContentSize(const Size&) override {}
    void visit() override {}
    void setVisible(bool) override {}
    bool getVisible() override { return true; }

    bool initWithSize(const Size& size) { return initWithSizeAndFont(size, ""); }
    // Byte channels are divided by 255, so 51 becomes 0.2; alpha is 1 because Color3B carries
    // none.
    void setFontColor(const Color3B& color) { setFontColor(Color4F(color.r / 255.f, color.g / 255.f, color.b / 255.f, 1)); }
    void setPlaceholderFontColor(const Color3B& color) {
        setPlaceholderFontColor(Color4F(color.r / 255.f, color.g / 255.f, color.b / 255.f, 1));
    }
    void setFontColor(const Color4B& color) {
        setFontColor(Color4F(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f));
    }

    elf::LabelNode* getTextLabel() const { return _label.get(); }
    elf::LabelNode* getPlaceholderLabel() const { return _placeholderLabel.get(); }
    int getInputMode() const { return _inputMode; }
    int getInputFlag() const { return _inputFlag; }
    int getReturnType() const { return _returnType; }
    const char* getPlaceHolder() const { return _placeholder.c_str(); }
    const Size& getSize() const { return _size; }
    // The dialog's final text.
    void onDialogDone(const char* text);

private:
    elf::ElfEditBox* _box; // the node that owns this implementation
    // Null until initWithSizeAndFont has run, and replaced by each later run, so don't keep the
    // raw pointer from getTextLabel across a resize.
    RefPtr<elf::LabelNode> _label;
    RefPtr<elf::LabelNode> _placeholderLabel;
    // Kept apart from the labels so that rebuilt labels get their colour back.
    Color4F _textColor{1, 1, 1, 1};
    Color4F _placeholderColor{0.7f, 0.7f, 0.7f, 1};
    int _inputMode = 6;
    int _inputFlag = 4;
    int _returnType = 0;
    std::string _text;
    std::string _placeholder;
    int _maxLength = -1;
    Size _size;
};

} // namespace extension
} // namespace engine
