/*
 * Joins a tappable button to the Android edit-box implementation. A tap runs trigger, which opens
 * the dialog; the results come back through the delegate methods, which pass them to the box's own
 * delegate and report begin and end to the keyboard listener. Setters keep a copy here and forward
 * the value to _impl, which is null once the destructor has reset it. toView and toNode only
 * record a request that the next update carries out. The input-method calls are a second way in
 * and edit _contentText through setText.
 */
#include "Extends/node/text/ElfEditBox.h"
#include "Extends/converter/LabelTextHelper.h"
#include "Extends/node/text/LabelNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/view/GLView.h"

using namespace engine;
using engine::extension::BCEditBoxImplAndroid;

namespace elf {

ElfEditBox* ElfEditBox::sEditingBox = nullptr;

ElfEditBox* ElfEditBox::create(Node* normal, Node* pressed, Node* disabled) {
    auto* box = new ElfEditBox();
    if (!box->initWithNormalSprite(normal, pressed, disabled, nullptr, nullptr)) {
        delete box;
        return nullptr;
    }
    // Null images are allowed and skipped.
    for (Node* image : {normal, pressed, disabled})
        if (image) image->setAnchorPoint(Point(0.5f, 0.5f));
    return autoreleased(box);
}

ElfEditBox* ElfEditBox::create(const char*, const char*, float, Node* normal, Node* pressed, Node* disabled) {
    return create(normal, pressed, disabled);
}

// The box is its implementation's delegate, so the keyboard listener hears
// editing begin and end; a script's delegate is told in turn.
ElfEditBox::ElfEditBox() : _impl(new BCEditBoxImplAndroid(this)), _listener(IndexListener::create()) {
    _impl->setDelegate(this);
}

ElfEditBox::~ElfEditBox() {
    // Otherwise getEditingBox would return a freed box.
    if (sEditingBox == this) sEditingBox = nullptr;
    _impl.reset(); // cancels a completion still pending for this box
}

void ElfEditBox::setContentSize(const Size& size) {
    ButtonNode::setContentSize(size);
    if (!_impl) return;
    const float w = size.width - _marginLeft - _marginRight;
    const float h = size.height - _marginTop - _marginBottom;
    // The labels get the area inside the margins, made 9% taller: a 300 x 60 box with all four
    // margins at 10 has w = 280 and h = 40, and the labels are built for 280 x 43.6.
    _impl->initWithSizeAndFont(Size(w, h * 1.09f), LabelTextHelper::fontName("Helvetica"));
    _impl->setContentSize(Size(w, h));
    _impl->setVisible(false);
    // The new labels show what the box already holds.
    if (!_placeholder.empty()) _impl->setPlaceHolder(_placeholder.c_str());
    // A copy, because getText points into the very string that setText overwrites.
    const std::string text = _impl->getText();
    if (!text.empty()) _impl->setText(text.c_str());
}

void ElfEditBox::setText(const char* text) {
    if (!text) return;
    _contentText = text;
    if (_impl) _impl->setText(text);
    if (!_shownAsView) toNode();
}

const char* ElfEditBox::getText() { return _impl ? _impl->getText() : _contentText.c_str(); }

void ElfEditBox::setPlaceHolder(const char* text) {
    if (!text) return;
    _placeholder = text;
    if (_impl) _impl->setPlaceHolder(text);
}

const char* ElfEditBox::getPlaceHolder() { return _placeholder.c_str(); }

void ElfEditBox::setFontColor(const Color4F& color) {
    _textColor = color;
    if (_impl) _impl->setFontColor(color);
}

void ElfEditBox::setPlaceholderFontColor(const Color4F& color) {
    _placeholderColor = color;
    if (_impl) _impl->setPlaceholderFontColor(color);
}

void ElfEditBox::setInputMode(int mode) {
    _inputMode = mode;
    if (_impl) _impl->setInputMode(mode);
}

void ElfEditBox::setInputFlag(int flag) {
    _inputFlag = flag;
    if (_impl) _impl->setInputFlag(flag);
}

void ElfEditBox::setReturnType(int type) {
    _returnType = type;
    if (_impl) _impl->setReturnType(type);
}

void ElfEditBox::setMaxLength(int length) {
    _maxLength = length;
    if (_impl) _impl->setMaxLength(length);
}

// What the dialog receives: the implementation's value (unlimited, -1, until set).
int ElfEditBox::getMaxLength() { return _impl ? _impl->getMaxLength() : _maxLength; }

// The labels take up new margins only when setContentSize next runs, so set the margins before the
// size.
void ElfEditBox::setMargin(int left, int right, int top, int bottom) {
    _marginLeft = left;
    _marginRight = right;
    _marginTop = top;
    _marginBottom = bottom;
    toNode();
}

void ElfEditBox::setKeyBoardListener(int handler) { _listener->setListener(handler); }

LabelNode* ElfEditBox::getInputTextNode() { return _impl ? _impl->getTextLabel() : nullptr; }

void ElfEditBox::notify(int index) {
    RefPtr<ElfEditBox> keep(this); // the script may drop the box
    // The script may also replace or release the listener, which must live until its trigger call
    // returns.
    RefPtr<IndexListener> listener(_listener);
    listener->trigger(index);
}

void ElfEditBox::updatePosition() {
    if (!_impl) return;
    const Point p = NodeHelper::getPositionInScreen(this);
    // visit comes here on each drawn frame; a box that has not moved on the screen stops at this
    // test.
    if (p == _lastScreenPosition) return;
    _lastScreenPosition = p;
    const Size& size = getContentSize();
    const Point& anchor = getAnchorPoint();
    // p is the screen point of the anchor, so the anchor's distance from the middle is taken off
    // and half the margin difference added. With p.x = 100, anchor.x = 0, width 200, left margin
    // 20 and right margin 10, x is 100 + 5 + 100 = 205, the middle of the free span from 120 to
    // 290.
    _impl->setPosition(Point(p.x + (_marginLeft - _marginRight) / 2.0f - (anchor.x - 0.5f) * size.width,
                             p.y + (_marginTop - _marginBottom) / 2.0f - (anchor.y - 0.5f) * size.height));
}

void ElfEditBox::setPosition(const Point& position) {
    ButtonNode::setPosition(position);
    updatePosition();
}

void ElfEditBox::visit() {
    updatePosition();
    ButtonNode::visit();
}

// The button's own handling runs first and its handler may hide or drop the box, hence the
// reference held and the visibility test after it. update(0) carries out the toView request at
// once instead of a frame later. sEditingBox is set before the keyboard opens, so callbacks made
// while it opens already find this box through getEditingBox.
void ElfEditBox::trigger(Node* node) {
    RefPtr<ElfEditBox> keep(this);
    ButtonNode::trigger(node);
    if (!_impl || !isVisible()) return;
    toView();
    update(0);
    updatePosition();
    sEditingBox = this;
    _impl->openKeyboard();
}

void ElfEditBox::update(float dt) {
    ButtonNode::update(dt);
    // 0 means no request, 1 node and 2 view. There is one slot, so of several requests made before
    // an update only the last counts.
    if (_modeRequest == 1) {
        _modeRequest = 0;
        _shownAsView = false;
    } else if (_modeRequest == 2) {
        _modeRequest = 0;
        if (!_shownAsView) {
            _shownAsView = true;
            if (_impl) _impl->setVisible(true);
        }
    }
}

void ElfEditBox::editBoxEditingDidBegin(ElfEditBox* box) {
    // The script may drop the box here, yet _delegate is read afterwards; the reference held by
    // openKeyboard keeps the box alive until this returns.
    notify(1);
    if (_delegate) _delegate->editBoxEditingDidBegin(box);
}

void ElfEditBox::editBoxEditingDidEnd(ElfEditBox* box) {
    notify(-2);
    if (_delegate) _delegate->editBoxEditingDidEnd(box);
}

void ElfEditBox::editBoxTextChanged(ElfEditBox* box, const std::string& text) {
    if (_delegate) _delegate->editBoxTextChanged(box, text);
}

void ElfEditBox::editBoxReturn(ElfEditBox* box) {
    if (_delegate) _delegate->editBoxReturn(box);
}

bool ElfEditBox::attachWithIME() {
    const bool ok = IMEDelegate::attachWithIME();
    // The view's keyboard is raised only if the base class accepted the attachment, so the two
    // states stay in step; detachWithIME mirrors this.
    if (ok)
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(true);
    return ok;
}

bool ElfEditBox::detachWithIME() {
    const bool ok = IMEDelegate::detachWithIME();
    if (ok)
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(false);
    return ok;
}

void ElfEditBox::insertText(const char* text, int length) {
    if (!text || length <= 0) return;
    const std::string in(text, static_cast<size_t>(length));
    // Only what stands before the first newline is added: "ab\ncd" appends "ab", drops "cd" and
    // tells the delegate. Without a newline find gives npos, substr takes the whole input and the
    // delegate is not told. length counts bytes, and the input needs no terminating zero.
    const size_t newline = in.find('\n');
    setText((_contentText + in.substr(0, newline)).c_str());
    if (newline != std::string::npos && _delegate) _delegate->editBoxTextChanged(this, getText());
}

void ElfEditBox::deleteBackward() {
    if (_contentText.empty()) return;
    // Steps back over UTF-8 continuation bytes so a whole character goes: for "aé" (61 C3 A9) end
    // starts at 2, moves to 1, and "a" remains. Cutting one byte would leave a broken sequence.
    size_t end = _contentText.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_contentText[end]) & 0xC0) == 0x80) --end;
    setText(_contentText.substr(0, end).c_str());
}

void ElfEditBox::keyboardWillShow(IMEKeyboardNotificationInfo& info) {
    RefPtr<ElfEditBox> keep(this);
    // The keyboard's top edge plus a gap of 25: origin 0 and height 400 give k = 425.
    const float k = info.end.origin.y + info.end.size.height + 25;
    // The box's bottom edge: an anchor point at y = 300 with height 80 and anchor 0.5 gives s =
    // 260.
    const float s = NodeHelper::getPositionInScreen(this).y - getContentSize().height * getAnchorPoint().y;
    GLView* view = Director::getInstance()->getOpenGLView();
    const float scale = Director::getInstance()->getContentScaleFactor();
    const int offset = view ? static_cast<int>(view->getViewPortRect().origin.y) : 0;
    int bottom;
    // Frames at least 2048 wide count scale and offset by half: s = 260 with scale 2 and offset 0
    // gives 260 there and 520 on narrower frames.
    if (view && view->getFrameSize().width >= 2048)
        bottom = static_cast<int>(s * scale * 0.5f + offset / 2);
    else
        bottom = static_cast<int>(s * scale + offset);
    log("NodeHelper =%f", s);
    log("MarginBottom =%d", bottom);
    log("MainScreenScale=%f", scale);
    log("keyboardHeight=%f, height=%f", k, static_cast<float>(bottom));
    if (bottom > k) {
        log("needn't to adjust view layout.");
        return;
    }
    // Not negative here, since a larger bottom has returned above: k = 425 and bottom = 260 give
    // 165. The value is kept because keyboardWillHide passes its negative to undo the move.
    _adjustHeight = k - bottom;
    log("m_fAdjustHeight = %f", _adjustHeight);
    if (_impl) _impl->doAnimationWhenKeyboardMove(info.duration, _adjustHeight);
    notify(1);
}

void ElfEditBox::keyboardDidShow(IMEKeyboardNotificationInfo&) { notify(2); }

void ElfEditBox::keyboardWillHide(IMEKeyboardNotificationInfo& info) {
    RefPtr<ElfEditBox> keep(this);
    if (_impl)
        _impl->doAnimationWhenKeyboardMove(info.duration, -_adjustHeight);
    else if (_delegate)
        _delegate->editBoxReturn(this);
    // Only the box being edited gives up the role, so a late hide message can't clear another
    // box's entry.
    if (sEditingBox == this) {
        sEditingBox = nullptr;
        toNode();
    }
    // Carries out the toNode request now, so the listener finds the box already switched when it
    // hears -1.
    update(0);
    notify(-1);
}

void ElfEditBox::keyboardDidHide(IMEKeyboardNotificationInfo&) { notify(-2); }

} // namespace elf
