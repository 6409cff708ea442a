/*
 * Runs a text field that acts as its own delegate. Between onEnter and onExit it is registered for
 * touches, and a tap calls openIME or closeIME. Typed bytes arrive through
 * ElfTextFieldTTF::insertText, which hands them to onTextFieldInsertText; that checks the limit
 * and stores the text through the two-argument setString. _inputText holds the real text even
 * while the label shows a mask.
 */
#include "Extends/node/text/InputTextNode.h"
#include "Extends/node/TouchNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/view/GLView.h"
#include <cmath>

using namespace engine;

namespace elf {

InputTextNode* InputTextNode::create(const char* placeholder, const char* fontName, float fontSize, int limit) {
    auto* node = new InputTextNode();
    if (!node->initWithString("", fontName, fontSize)) {
        delete node;
        return nullptr;
    }
    if (placeholder) node->setPlaceHolder(placeholder);
    node->_limit = limit;
    node->ElfTextFieldTTF::setString("");
    return autoreleased(node);
}

// The priority is read here, so a later setPriorityLevel takes effect only when the node enters
// again. setDelegate(this) replaces a delegate set earlier.
void InputTextNode::onEnter() {
    ElfTextFieldTTF::onEnter();
    _handler = TouchNode::registerElfDelegate(this, _priorityLevel);
    setDelegate(this);
}

void InputTextNode::onExit() {
    _editing = false;
    detachWithIME();
    ElfTextFieldTTF::onExit();
    TouchNode::unregisterElfDelegate(this);
    _handler = nullptr;
}

// The rectangle is relative to the anchor point: a 200 x 40 field with anchor (0.5, 0.5) gives
// (-100, -20, 200, 40).
Rect InputTextNode::getRect() {
    const Size& s = getContentSize();
    const Point& a = getAnchorPoint();
    return Rect(-s.width * a.x, -s.height * a.y, s.width, s.height);
}

bool InputTextNode::isInTextField(Touch* touch) {
    if (!touch) return false;
    const Point p = touch->getLocation();
    return NodeHelper::isScreenPosInNode(this, p.x, p.y);
}

bool InputTextNode::elfTouchBegan(Touch* touch, Event*) {
    log("input trigger!");
    if (!touch || !NodeHelper::isRealTouchable(this)) return false;
    // Keeps the node alive through the keyboard calls, because _touchStart is written after them.
    RefPtr<InputTextNode> keep(this);
    _touchStart = touch->getLocation();
    const Point p = touch->getLocation();
    if (std::fabs(p.x - _touchStart.x) <= 20 && std::fabs(p.y - _touchStart.y) <= 20) {
        if (NodeHelper::isScreenPosInNode(this, p.x, p.y))
            openIME();
        else
            closeIME();
    }
    _touchStart = Point(-100, -100);
    return false;
}

bool InputTextNode::elfTouchEnded(Touch*, Event*) { return false; }

void InputTextNode::openIME() {
    _editing = true;
    attachWithIME();
    if (_inputText.empty()) showString(""); // no placeholder while typing
}

void InputTextNode::closeIME() {
    _editing = false;
    detachWithIME();
    ElfTextFieldTTF::setString(_inputText.c_str());
}

void InputTextNode::setString(const char* shown, const char* text) {
    _inputText = text ? text : "";
    _charCount = utf8Count(_inputText);
    showString(_inputText.empty() ? _placeholder.c_str() : (shown ? shown : ""));
}

// Returns true on every path, so the base class neither appends the text itself nor detaches on a
// line break. The limit counts bytes: with a limit of 10 and 8 bytes stored, a three-byte
// character makes 11 and is refused, while two ASCII letters fit.
bool InputTextNode::onTextFieldInsertText(ElfTextFieldTTF*, const char* text, int length) {
    if (!text || length <= 0) return true;
    const std::string in(text, static_cast<size_t>(length));
    // Refused whole past the limit; a negative limit from a script takes nothing.
    if (static_cast<long long>(_inputText.size() + in.size()) > static_cast<long long>(_limit)) return true;
    RefPtr<InputTextNode> keep(this);
    const std::string now = _inputText + in;
    setString(masked(now).c_str(), now.c_str());
    if (in.find('\n') != std::string::npos && _editing) closeIME();
    return true;
}

void InputTextNode::deleteBackward() {
    if (_inputText.empty()) return;
    size_t end = _inputText.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_inputText[end]) & 0xC0) == 0x80) --end;
    const std::string now = _inputText.substr(0, end);
    // A password stays masked after a deletion.
    setString(masked(now).c_str(), now.c_str());
}

void InputTextNode::keyboardWillShow(IMEKeyboardNotificationInfo& info) {
    const float k = info.end.origin.y + info.end.size.height + 25;
    const float s = NodeHelper::getPositionInScreen(this).y - getContentSize().height * getAnchorPoint().y;
    GLView* view = Director::getInstance()->getOpenGLView();
    const float scale = Director::getInstance()->getContentScaleFactor();
    const int offset = view ? static_cast<int>(view->getViewPortRect().origin.y) : 0;
    const int bottom = view && view->getFrameSize().width >= 2048 ? static_cast<int>(s * scale * 0.5f + offset / 2)
                                                                  : static_cast<int>(s * scale + offset);
    if (bottom > k) {
        log("needn't to adjust view layout.");
        _adjustHeight = 0;
    } else {
        _adjustHeight = k - bottom;
    }
}

} // namespace elf
