/*
 * Turns input-method events into an editable label. The typed text lives in _inputText, while the
 * label shows either that text or _placeholder. insertText and deleteBackward first offer each
 * edit to the delegate and change the text only if it returns false. Attaching and detaching go
 * through IMEDelegate first and switch the view's keyboard only when that succeeds.
 */
#include "Extends/node/text/ElfTextFieldTTF.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/view/GLView.h"

using namespace engine;

namespace elf {

ElfTextFieldTTF* ElfTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                           float fontSize) {
    auto* f = new ElfTextFieldTTF();
    if (!f->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        delete f;
        return nullptr;
    }
    return autoreleased(f);
}

ElfTextFieldTTF* ElfTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const Size& dimensions,
                                                           int alignment, const char* fontName, float fontSize) {
    auto* f = new ElfTextFieldTTF();
    if (!f->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete f;
        return nullptr;
    }
    return autoreleased(f);
}

bool ElfTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    if (!initWithString("", fontName, fontSize)) return false;
    setPlaceHolder(placeholder);
    return true;
}

bool ElfTextFieldTTF::initWithPlaceHolder(const char* placeholder, const Size& dimensions, int alignment,
                                          const char* fontName, float fontSize) {
    if (!initWithString("", fontName, fontSize, dimensions, alignment)) return false;
    setPlaceHolder(placeholder);
    return true;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each code point counts
// once: "é" is C3 A9, and only C3 adds to n.
int ElfTextFieldTTF::utf8Count(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Replaces the visible string only while no text is entered; otherwise the new placeholder waits
// until setString finds the text empty.
void ElfTextFieldTTF::setPlaceHolder(const char* text) {
    _placeholder = text ? text : "";
    if (_inputText.empty()) showString(_placeholder.c_str());
}

void ElfTextFieldTTF::setString(const char* text) {
    _inputText = text ? text : "";
    showString(_inputText.empty() ? _placeholder.c_str() : _inputText.c_str());
    _charCount = utf8Count(_inputText);
}

bool ElfTextFieldTTF::attachWithIME() {
    const bool ok = IMEDelegate::attachWithIME();
    // Without a view no keyboard is switched on, but the result still reports the attachment.
    if (ok)
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(true);
    return ok;
}

bool ElfTextFieldTTF::detachWithIME() {
    const bool ok = IMEDelegate::detachWithIME();
    if (ok) {
        log("ElfTextFieldTTF::detachWithIME()");
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(false);
    }
    return ok;
}

bool ElfTextFieldTTF::canAttachWithIME() { return !(_delegate && _delegate->onTextFieldAttachWithIME(this)); }

bool ElfTextFieldTTF::canDetachWithIME() { return !(_delegate && _delegate->onTextFieldDetachWithIME(this)); }

// Text up to the first line break is one insertion, the break is a second, and anything after it
// is dropped. For "ab\ncd" the delegate is offered "ab", then "\n"; if it returns false for the
// break, the field detaches from the input method.
void ElfTextFieldTTF::insertText(const char* text, int length) {
    if (!text || length <= 0) return;
    RefPtr<ElfTextFieldTTF> keep(this); // the delegate may drop the field
    const std::string in(text, static_cast<size_t>(length));
    const size_t newline = in.find('\n');
    const std::string part = in.substr(0, newline);
    if (!part.empty()) {
        if (!(_delegate && _delegate->onTextFieldInsertText(this, part.c_str(), static_cast<int>(part.size()))))
            setString((_inputText + part).c_str());
    }
    if (newline == std::string::npos) return;
    if (_delegate && _delegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void ElfTextFieldTTF::deleteBackward() {
    if (_inputText.empty()) return;
    RefPtr<ElfTextFieldTTF> keep(this);
    // Steps back over continuation bytes to the start of the last character, so a multi-byte
    // character goes whole. For 61 C3 A9, end moves from 2 to 1 and both bytes of the last
    // character are removed.
    size_t end = _inputText.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_inputText[end]) & 0xC0) == 0x80) --end;
    const std::string removed = _inputText.substr(end);
    if (_delegate && _delegate->onTextFieldDeleteBackward(this, removed.c_str(), static_cast<int>(removed.size())))
        return;
    setString(_inputText.substr(0, end).c_str());
}

void ElfTextFieldTTF::draw() {
    if (_delegate && _delegate->onDraw(this)) return;
    if (!_inputText.empty()) return TextNode::draw();
    // The placeholder in its own colour; the node's colour comes back afterwards.
    const Color3B own = getColor();
    setColor(_placeholderColor);
    TextNode::draw();
    setColor(own);
}

} // namespace elf
