#pragma once
#include "Extends/node/ButtonNode.h"
#include "Extends/node/text/BCEditBoxDelegate.h"
#include "Extends/node/text/BCEditBoxImplAndroid.h"
#include "app/IndexListener.h"
#include "engine/input/IMEDelegate.h"
#include <memory>
#include <string>

namespace elf {

class LabelNode;

// A button that, when tapped, opens the platform's text dialog and shows the
// entered text (or its placeholder) inside itself. The keyboard listener hears
// 1 when editing begins or the view must move up, -2 when editing ends or the
// keyboard has hidden, 2 when it has shown and -1 when it is about to hide.
class ElfEditBox : public ButtonNode, public engine::IMEDelegate, public engine::extension::BCEditBoxDelegate {
public:
    static ElfEditBox* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled = nullptr);
    // The text, font name and size are not used.
    static ElfEditBox* create(const char* text, const char* fontName, float fontSize, engine::Node* normal,
                              engine::Node* pressed, engine::Node* disabled);
    ElfEditBox();
    ~ElfEditBox() override;

    void setText(const char* text);
    const char* getText();
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder();
    void setFontColor(const engine::Color4F& color);
    void setPlaceholderFontColor(const engine::Color4F& color);
    void setInputMode(int mode);
    void setInputFlag(int flag);
    void setReturnType(int type);
    void setMaxLength(int length);
    int getMaxLength();
    void setMargin(int left, int right, int top, int bottom);
    // Not owned; each delegate call of the box is passed on to it.
    void setDelegate(engine::extension::BCEditBoxDelegate* delegate) { _delegate = delegate; }
    void setKeyBoardListener(int handler);
    LabelNode* getInputTextNode();
    void toView() { _modeRequest = 2; }
    void toNode() { _modeRequest = 1; }
    bool isShownAsView() const { return _shownAsView; }
    float getAdjustHeight() const { return _adjustHeight; }
    engine::extension::BCEditBoxImplAndroid* getImplementation() const { return _impl.get(); }
    IndexListener* getKeyBoardListener() const { return _listener.get(); }
    static ElfEditBox* getEditingBox() { return sEditingBox; }

    void trigger(engine::Node* node) override;
    void update(float dt) override;
    void visit() override;
    void setContentSize(const engine::Size& size) override;
    using engine::Node::setContentSize;
    void setPosition(const engine::Point& position) override;
    using ElfNode::setPosition;

    // --- edit-box delegate
    void editBoxEditingDidBegin(ElfEditBox* box) override;
    void editBoxEditingDidEnd(ElfEditBox* box) override;
    void editBoxTextChanged(ElfEditBox* box, const std::string& text) override;
    void editBoxReturn(ElfEditBox* box) override;

    // --- input method
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    const char* getContentText() override { return _contentText.c_str(); }
    void keyboardWillShow(engine::IMEKeyboardNotificationInfo& info) override;
    void keyboardDidShow(engine::IMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(engine::IMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(engine::IMEKeyboardNotificationInfo& info) override;

private:
    void updatePosition();
    void notify(int index);

    std::unique_ptr<engine::extension::BCEditBoxImplAndroid> _impl;
    engine::extension::BCEditBoxDelegate* _delegate = nullptr; // not owned
    int _inputMode = 6;
    int _inputFlag = 4;
    int _returnType = 0;
    std::string _contentText;
    std::string _placeholder;
    int _maxLength = 0;
    engine::Color4F _textColor{1, 1, 1, 1};
    engine::Color4F _placeholderColor{166 / 255.f, 166 / 255.f, 166 / 255.f, 1};
    float _adjustHeight = 0;
    engine::Point _lastScreenPosition;
    int _marginLeft = 0, _marginRight = 0, _marginTop = 0, _marginBottom = 0;
    int _modeRequest = 0;
    bool _shownAsView = true;
    engine::RefPtr<IndexListener> _listener;

    static ElfEditBox* sEditingBox; // cleared when that box hides its keyboard or goes away
};

} // namespace elf
