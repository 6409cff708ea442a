#pragma once
#include "Extends/node/text/TextNode.h"
#include "engine/input/IMEDelegate.h"
#include <string>

namespace elf {

class ElfTextFieldTTF;

// What a text field asks its delegate; true refuses (attach, detach) or
// means the delegate took care of it (insert, delete, draw).
class ElfTextFieldDelegate {
public:
    virtual ~ElfTextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(ElfTextFieldTTF*) { return false; }
    virtual bool onTextFieldDetachWithIME(ElfTextFieldTTF*) { return false; }
    virtual bool onTextFieldInsertText(ElfTextFieldTTF*, const char*, int) { return false; }
    virtual bool onTextFieldDeleteBackward(ElfTextFieldTTF*, const char*, int) { return false; }
    virtual bool onDraw(ElfTextFieldTTF*) { return false; }
};

// A true-type label that takes typed text from the input method, showing a
// placeholder while empty.
class ElfTextFieldTTF : public TextNode, public engine::IMEDelegate {
public:
    static ElfTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    static ElfTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const engine::Size& dimensions,
                                                     int alignment, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const engine::Size& dimensions, int alignment,
                             const char* fontName, float fontSize);

    void setDelegate(ElfTextFieldDelegate* delegate) { _delegate = delegate; }
    ElfTextFieldDelegate* getDelegate() const { return _delegate; }
    int getCharCount() const { return _charCount; }
    void setColorSpaceHolder(const engine::Color3B& color) { _placeholderColor = color; }
    const engine::Color3B& getColorSpaceHolder() const { return _placeholderColor; }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return _placeholder.c_str(); }
    // The text itself (null = empty); the label shows it, or the placeholder when empty.
    void setString(const char* text) override;
    const char* getString() override { return _inputText.c_str(); }

    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    const char* getContentText() override { return _inputText.c_str(); }
    void draw() override;

    static int utf8Count(const std::string& text);

protected:
    // Shows `shown` on the label without touching the text.
    void showString(const char* shown) { TextNode::setString(shown); }

    ElfTextFieldDelegate* _delegate = nullptr; // not owned
    int _charCount = 0;
    engine::Color3B _placeholderColor{127, 127, 127};
    std::string _inputText;
    std::string _placeholder;
};

} // namespace elf
