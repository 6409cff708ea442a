/*
 * Makes buttons behave as a radio group through an array shared by the tabs below one manager.
 * Entering the scene finds the manager and lists the tab in its array, a trigger walks that array
 * to release the rest of the group, and leaving takes the tab out again. Without a manager above
 * it, a tab still presses and triggers but releases nobody.
 */
#include "Extends/node/TabNode.h"
#include "Extends/EventDecode/TabEventDecoder.h"
#include "Extends/node/ITabManager.h"
#include "engine/base/Array.h"

using namespace engine;

namespace elf {

namespace {

TabNode* build(Node* normal, Node* pressed, Node* invalid, Ref* target, SEL_MenuHandler selector) {
    auto* tab = new TabNode();
    if (!tab->initWithNormalSprite(normal, pressed, invalid, target, selector)) {
        delete tab;
        return nullptr;
    }
    for (Node* image : {normal, pressed, invalid})
        if (image) image->setAnchorPoint(Point(0.5f, 0.5f));
    return autoreleased(tab);
}
} // namespace

TabNode* TabNode::create(Node* normal, Node* pressed, Node* invalid, Ref* target, SEL_MenuHandler selector) {
    return build(normal, pressed, invalid, target, selector);
}

TabNode* TabNode::create(Node* normal, Node* pressed, Ref* target, SEL_MenuHandler selector) {
    return build(normal, pressed, nullptr, target, selector);
}

TabNode* TabNode::create(Node* normal, Node* pressed, Node* invalid) {
    return build(normal, pressed, invalid, nullptr, nullptr);
}

TabNode::TabNode() : _tabDecoder(TabEventDecoder::create()) { setEventDecoder(_tabDecoder.get()); }

// The array pointer is not owned, so the tab takes itself off the list before it goes.
TabNode::~TabNode() { setTabArray(nullptr); }

void TabNode::setTriggerOnDown(bool onDown) { _tabDecoder->setTriggerOnDown(onDown); }
bool TabNode::getTriggerOnDown() { return _tabDecoder->getTriggerOnDown(); }

void TabNode::setTabArray(Array* array) {
    // Setting the same array again keeps the tab's listing.
    if (_tabArray && _tabArray != array) _tabArray->removeObject(this);
    _tabArray = array;
}

// Presses this tab, releases the others, then runs the button's own trigger, so that the target is
// called with the group already settled. With tabs A, B and C in group 1 and D in group 2,
// triggering B releases A and C and leaves D alone. The tab holds itself because those calls may
// drop its last reference.
void TabNode::trigger(Node* node) {
    RefPtr<TabNode> keep(this);
    onPressed();
    if (_tabArray) {
        // A release may reach script code that changes the array: walk a copy.
        std::vector<RefPtr<TabNode>> group;
        for (auto& ref : *_tabArray)
            if (auto* other = dynamic_cast<TabNode*>(ref.get()))
                if (other != this && other->getTabGroupId() == _tabGroupId) group.emplace_back(other);
        for (auto& other : group) other->onReleased();
    }
    ButtonNode::trigger(node);
}

void TabNode::onEnter() {
    Array* found = nullptr;
    // The walk starts at the parent and goes on past a manager that returns no array.
    for (Node* up = getParent(); up && !found; up = up->getParent())
        if (auto* manager = dynamic_cast<ITabManager*>(up)) found = manager->getTabNodeManage();
    setTabArray(found);
    if (_tabArray) {
        // Re-entering must not list the tab twice.
        RefPtr<TabNode> keep(this);
        while (_tabArray->containsObject(this)) _tabArray->removeObject(this);
        _tabArray->addObject(this);
    }
    ButtonNode::onEnter();
}

void TabNode::onExit() {
    setTabArray(nullptr);
    ButtonNode::onExit();
}

} // namespace elf
