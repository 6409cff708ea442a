/*
 * Takes edit-box text through the Java text dialog and shows it in two labels added to the box as
 * children. openKeyboard hands the dialog the current text and settings with this object as
 * context; the answer arrives at dialogDone, goes on to onDialogDone, and from there to the labels
 * and then the delegate. The stored text stays unmasked and unshortened, as only the label gets
 * stars or an ellipsis.
 */
#include "Extends/node/text/BCEditBoxImplAndroid.h"
#include "Extends/node/text/ElfEditBox.h"
#include "Extends/node/text/LabelNode.h"
#include "engine/base/Log.h"
#include "engine/java/EngineHelperJni.h"

namespace engine {
namespace extension {

namespace {
void dialogDone(const char* text, void* ctx) { static_cast<BCEditBoxImplAndroid*>(ctx)->onDialogDone(text); }

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): é is C3 A9, of which only C3
// counts, so it is masked by one star and not two.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

elf::LabelNode* makeLabel(const Size& size, const char* fontName, const Color4F& color, bool visible) {
    elf::LabelNode* label = elf::LabelNode::create();
    label->setFontName(fontName ? fontName : "");
    label->setFontSize(size.height - 12);
    label->setAnchorPoint(Point(0, 0.5f));
    // Starts 5 units inside the left edge, with x = 0 at the middle: a width of 200 gives x = -95
    // and, below, a label 190 wide, which leaves 5 units free on the right too.
    label->setPosition(Point(-size.width / 2 + 5, 0));
    label->setFontFillColor(color, false);
    label->setVisible(visible);
    label->setDimensions(Size(size.width - 10, size.height - 8));
    return label;
}
} // namespace

BCEditBoxImplAndroid::BCEditBoxImplAndroid(elf::ElfEditBox* box) : _box(box) {}

// A dialog still open for a freed box must not answer into it.
BCEditBoxImplAndroid::~BCEditBoxImplAndroid() { java::cancelEditTextDialogCallback(this); }

bool BCEditBoxImplAndroid::initWithSizeAndFont(const Size& size, const char* fontName) {
    // Runs again on every resize of the box, so the old labels must leave it before new ones are
    // added, or both would be drawn. The new labels start without text; the caller sets the texts
    // again.
    if (_label && _label->getParent()) _label->removeFromParentAndCleanup(true);
    _label = makeLabel(size, fontName, _textColor, true);
    if (_box) _box->addChild(_label.get());
    if (_placeholderLabel && _placeholderLabel->getParent()) _placeholderLabel->removeFromParentAndCleanup(true);
    _placeholderLabel = makeLabel(size, fontName, _placeholderColor, false);
    if (_box) _box->addChild(_placeholderLabel.get());
    _size = size;
    return true;
}

void BCEditBoxImplAndroid::setFontColor(const Color4F& color) {
    _textColor = color;
    if (_label) _label->setFontFillColor(color, true);
}

void BCEditBoxImplAndroid::setPlaceholderFontColor(const Color4F& color) {
    _placeholderColor = color;
    if (_placeholderLabel) _placeholderLabel->setFontFillColor(color, true);
}

void BCEditBoxImplAndroid::setText(const char* text) {
    if (!text) return;
    _text = text;
    if (!_text.empty()) {
        if (_placeholderLabel) _placeholderLabel->setVisible(false);
        // Flag 0 is the password flag: one star per character.
        const std::string shown = _inputFlag == 0 ? std::string(utf8Length(_text), '*') : _text;
        if (_label) {
            // The height passed is the font size makeLabel chose, size.height - 12; change both
            // together or the text is shortened for the wrong size.
            const std::string fitted = java::getStringWithEllipsisJni(shown.c_str(), _size.width, _size.height - 12);
            _label->setString(fitted.c_str());
        }
    } else {
        if (_placeholderLabel) _placeholderLabel->setVisible(true);
        if (_label) _label->setString("");
    }
}

void BCEditBoxImplAndroid::setPlaceHolder(const char* text) {
    if (!text) return;
    _placeholder = text;
    log("BCEditBoxImplAndroid::setPlaceHolder %s", text);
    if (!_placeholderLabel) return;
    // The placeholder shows only while there is no text.
    if (!_placeholder.empty() && _text.empty()) _placeholderLabel->setVisible(true);
    _placeholderLabel->setString(text);
}

void BCEditBoxImplAndroid::openKeyboard() {
    RefPtr<elf::ElfEditBox> keep(_box); // the delegate may drop the box
    if (_delegate) _delegate->editBoxEditingDidBegin(_box);
    java::showEditTextDialogJNI(_placeholder.c_str(), _text.c_str(), _inputMode, _inputFlag, _returnType, _maxLength,
                                dialogDone, this);
}

void BCEditBoxImplAndroid::onDialogDone(const char* text) {
    RefPtr<elf::ElfEditBox> keep(_box); // a delegate may free the box; this object goes with it
    // Stored first, so a delegate that calls getText from its callback finds the new text.
    setText(text);
    BCEditBoxDelegate* d = _delegate;
    if (!d) return;
    const std::string now = text ? text : "";
    d->editBoxTextChanged(_box, now);
    d->editBoxEditingDidEnd(_box);
    d->editBoxReturn(_box);
}

} // namespace extension
} // namespace engine
