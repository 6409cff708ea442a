/*
 * Joins a menu item with touch handling by an event decoder: a press selects the item, a trigger
 * plays the sound and activates it, and invalidation disables it. Touches are also passed to the
 * nearest scrolling ancestor, which onEnter finds and onExit forgets, so forwarding works between
 * those two calls. A script handler can be run on touch down; the button releases it when it is
 * replaced or the button is destroyed.
 */
#include "Extends/node/ButtonNode.h"
#include "Extends/EventDecode/ButtonEventDecoder.h"
#include "Extends/EventDecode/IOnScroll.h"
#include "Extends/EventDecode/ScrollEventDecoder.h"
#include "Extends/utils/MusicFactory.h"
#include "Extends/utils/NodeHelper.h"
#include "app/ScriptHandlers.h"

using namespace engine;

namespace elf {

std::string ButtonNode::sDefaultSound;

ButtonNode* ButtonNode::create(Node* normal, Node* pressed, Node* invalid, Ref* target, SEL_MenuHandler selector) {
    auto* button = new ButtonNode();
    if (!button->initWithNormalSprite(normal, pressed, invalid, target, selector)) {
        delete button;
        return nullptr;
    }
    for (Node* image : {normal, pressed, invalid})
        if (image) image->setAnchorPoint(Point(0.5f, 0.5f));
    return autoreleased(button);
}

ButtonNode* ButtonNode::create(Node* normal, Node* pressed, Ref* target, SEL_MenuHandler selector) {
    return create(normal, pressed, nullptr, target, selector);
}

ButtonNode* ButtonNode::create(Node* normal, Node* pressed, Node* invalid) {
    return create(normal, pressed, invalid, nullptr, nullptr);
}

// The default sound is copied here, so changing sDefaultSound affects buttons made afterwards.
ButtonNode::ButtonNode() : _triggerSound(sDefaultSound) {
    _priorityLevel = kDefaultPriority;
    setEventDecoder(ButtonEventDecoder::create());
}

ButtonNode::~ButtonNode() { resetTouchDownListener(); }

BasicButtonEventDecoder* ButtonNode::getButtonDecoder() {
    return dynamic_cast<BasicButtonEventDecoder*>(_eventDecoder.get());
}

void ButtonNode::setButtonPic(const char* normal, const char* pressed, const char* invalid) {
    if (auto* n = dynamic_cast<ElfNode*>(_normalImage)) n->setResid(normal);
    // Without a pressed picture the normal one is used in its place. Images that are not ElfNodes
    // are left alone.
    if (auto* s = dynamic_cast<ElfNode*>(_selectedImage)) s->setResid(pressed ? pressed : normal);
    if (auto* d = dynamic_cast<ElfNode*>(_disabledImage)) d->setResid(invalid);
}

void ButtonNode::onReleased() {
    if (_enabled) unselected();
}

void ButtonNode::onPressed() { selected(); }

void ButtonNode::trigger(Node* node) {
    // Activation may run code that drops the last other reference to this button, so one is held
    // until the method returns.
    RefPtr<ButtonNode> keep(this);
    // A null node triggers the button silently.
    if (node && !_triggerSound.empty()) MusicFactory::playEffect(_triggerSound.c_str());
    activate();
}

void ButtonNode::onInvalid() { setEnabled(false); }

// Changes the item, the touchable setting and the decoder together; altering one alone would let
// them disagree about whether the button takes touches.
void ButtonNode::setEnabled(bool enabled) {
    ElfMenuItemSprite::setEnabled(enabled);
    NodeHelper::setTouchable(this, enabled);
    if (_eventDecoder) _eventDecoder->setTouchEnable(enabled);
}

void ButtonNode::setTouchEnable(bool enable) {
    TouchNode::setTouchEnable(enable);
    setEnabled(enable);
}

// Ignored here: the pictures belong to the state images, which setButtonPic changes.
void ButtonNode::setResid(const char*) {}

void ButtonNode::setBlendMode(int src, int dst) {
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (auto* e = dynamic_cast<ElfNode*>(image)) e->setBlendMode(src, dst);
}

// Without a scrolling ancestor, any position counts as in range.
bool ButtonNode::isInParentRange(float x, float y) {
    return !_scrollNode || NodeHelper::isScreenPosInNode(_scrollNode, x, y);
}

void ButtonNode::onTouchDownCatched(float x, float y) {
    RefPtr<ButtonNode> keep(this);
    if (_scroll)
        if (ScrollEventDecoder* d = _scroll->getScrollEventDecoder()) d->elfTouchBegan2f(x, y);
    activateOnTouchDown();
}

void ButtonNode::onTouchUpCatched(float, float) {
    if (_scroll)
        if (ScrollEventDecoder* d = _scroll->getScrollEventDecoder()) d->reset();
}

void ButtonNode::onTouchMoveCatched(float x, float y) {
    if (_scroll)
        if (ScrollEventDecoder* d = _scroll->getScrollEventDecoder()) d->elfTouchBegan2f(x, y);
}

void ButtonNode::setTouchGiveUpOnMoveOrOutOfRange(bool giveUp) {
    if (BasicButtonEventDecoder* d = getButtonDecoder()) d->setUseThreshold(giveUp);
}

bool ButtonNode::getTouchGiveUpOnMoveOrOutOfRange() {
    BasicButtonEventDecoder* d = getButtonDecoder();
    return d && d->getUseThreshold();
}

void ButtonNode::setTouchDownListener(int handler) {
    resetTouchDownListener();
    _touchDownHandler = handler;
}

void ButtonNode::resetTouchDownListener() {
    int h = _touchDownHandler;
    // Cleared before the release, so the field never holds a handler that has been given up.
    _touchDownHandler = 0;
    handlers::release(h);
}

void ButtonNode::activateOnTouchDown() {
    if (_touchDownHandler && _eventDecoder && _eventDecoder->getTouchEnable()) {
        RefPtr<ButtonNode> keep(this);
        handlers::run(_touchDownHandler, 0);
    }
}

void ButtonNode::onEnter() {
    _scrollNode = nullptr;
    _scroll = nullptr;
    // The walk starts at the parent and stops at the nearest match. Both fields refer to that one
    // ancestor, as a node for the range test and as a scroller for forwarding touches.
    for (Node* a = getParent(); a; a = a->getParent()) {
        if (auto* s = dynamic_cast<IOnScroll*>(a)) {
            _scrollNode = a;
            _scroll = s;
            break;
        }
    }
    ElfMenuItemSprite::onEnter();
}

void ButtonNode::onExit() {
    // The ancestor may be another one at the next onEnter, so nothing found for the old place in
    // the tree is kept.
    _scrollNode = nullptr;
    _scroll = nullptr;
    ElfMenuItemSprite::onExit();
}

} // namespace elf
