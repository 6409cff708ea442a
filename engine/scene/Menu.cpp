/*
 * Follows one touch at a time across a set of menu items and lays the items out in a centred
 * column or row. A touch that begins on an item moves the menu from waiting to tracking; moves
 * shift the selection, the end activates whatever is selected, and a cancel only unselects it.
 * _state and _selectedItem carry this between the handlers. The selected pointer holds no
 * reference, so removeChild and onExit reset both when they interrupt a touch.
 */
#include "engine/scene/Menu.h"
#include "engine/base/Assert.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include <algorithm>

namespace engine {

Menu* Menu::create() { return createWithArray(nullptr); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    RefPtr<Array> a(Array::create());
    for (MenuItem* i : items) {
        // The list ends at its first null: {a, nullptr, b} yields a menu with a alone, and
        // createWithItem(nullptr) an empty one.
        if (!i) break;
        a->addObject(i);
    }
    return createWithArray(a);
}

Menu* Menu::createWithItem(MenuItem* item) { return create(std::vector<MenuItem*>{item}); }

Menu* Menu::createWithArray(Array* items) {
    auto* m = new Menu();
    if (m->initWithArray(items)) return autoreleased(m);
    delete m;
    return nullptr;
}

bool Menu::init() { return initWithArray(nullptr); }

bool Menu::initWithArray(Array* items) {
    if (!LayerRGBA::init()) return false;
    _touchPriority = kMenuHandlerPriority;
    _touchMode = kTouchesOneByOne;
    _swallowsTouches = true;
    setTouchEnabled(true);
    _enabled = true;
    Size s = Director::getInstance()->getWinSize();
    // With the anchor ignored, the position places the menu's lower-left corner, so its origin
    // lies at the window centre, (240, 160) for 480 x 320. The align methods rely on this when
    // they spread items around (0, 0).
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(s);
    setPosition(Point(s.width / 2, s.height / 2));
    if (items) {
        int z = 0;
        for (auto& o : *items)
            if (auto* item = dynamic_cast<MenuItem*>(o.get())) addChild(item, z++);
    }
    _selectedItem = nullptr;
    _state = kStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Menu::addChild(Node* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
    else Node::addChild(child);
}

void Menu::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
    else Node::addChild(child);
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        ENGINE_ASSERT(false, "Menu only supports MenuItem objects as children");
        return;
    }
    LayerRGBA::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        ENGINE_ASSERT(false, "Menu only supports MenuItem objects as children");
        return;
    }
    // Done before the removal, which may destroy the item. Back in the waiting state, the menu
    // ignores the rest of that touch.
    if (child && child == _selectedItem) {
        _selectedItem = nullptr;
        _state = kStateWaiting;
    }
    LayerRGBA::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (_state == kStateTrackingTouch) {
        if (_selectedItem) {
            _selectedItem->unselected();
            _selectedItem = nullptr;
        }
        _state = kStateWaiting;
    }
    LayerRGBA::onExit();
}

void Menu::setHandlerPriority(int priority) {
    _touchPriority = priority;
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (d->findHandler(this)) d->setPriority(priority, this);
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    Point location = touch->getLocation();
    if (!_children) return nullptr;
    for (auto& o : *_children) {
        auto* item = dynamic_cast<MenuItem*>(o.get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Point local = item->convertToNodeSpace(location);
        Rect r = item->rect();
        // The point is in the item's own space, where its lower-left corner is the origin, so only
        // the size from rect() is of use. Where items overlap, the first in child order wins.
        r.origin = Point();
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch, Event*) {
    if (_state != kStateWaiting || !_visible || !_enabled) return false;
    // _visible covers only this node, so a hidden ancestor has to be looked for separately.
    for (Node* c = _parent; c; c = c->getParent())
        if (!c->isVisible()) return false;
    _selectedItem = itemForTouch(touch);
    if (!_selectedItem) return false;
    _state = kStateTrackingTouch;
    _selectedItem->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event*) {
    if (_state != kStateTrackingTouch) return;
    MenuItem* current = itemForTouch(touch);
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    // This may be null between items. Tracking goes on, so sliding back onto an item selects it
    // again, and lifting the finger off the items activates nothing.
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::ccTouchEnded(Touch*, Event*) {
    if (_state != kStateTrackingTouch) return;
    // The state is reset before the callback runs, so if the callback makes the menu exit, onExit
    // finds no touch to undo.
    _state = kStateWaiting;
    if (MenuItem* item = _selectedItem) {
        // Activation may tear the menu down.
        RefPtr<Node> keepMenu(this);
        RefPtr<Node> keepItem(item);
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch*, Event*) {
    if (_state != kStateTrackingTouch) return;
    if (_selectedItem) _selectedItem->unselected();
    _state = kStateWaiting;
}

// ------------------------------------------------------------------ layout

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    if (!_children || _children->count() == 0) return;
    // Starting at -padding leaves one gap fewer than there are items. Heights 40 and 20 with
    // padding 5 total 65, so y starts at 32.5 and the centres land at 12.5 and -22.5, first item
    // on top.
    float height = -padding;
    for (auto& o : *_children) {
        auto* n = static_cast<Node*>(o.get());
        height += n->getContentSize().height * n->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (auto& o : *_children) {
        auto* n = static_cast<Node*>(o.get());
        float h = n->getContentSize().height * n->getScaleY();
        n->setPosition(Point(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    if (!_children || _children->count() == 0) return;
    float width = -padding;
    for (auto& o : *_children) {
        auto* n = static_cast<Node*>(o.get());
        width += n->getContentSize().width * n->getScaleX() + padding;
    }
    // The row runs left to right: widths 100 and 60 with padding 5 total 165, so x starts at -82.5
    // and the centres are -32.5 and 52.5.
    float x = -width / 2.0f;
    for (auto& o : *_children) {
        auto* n = static_cast<Node*>(o.get());
        float w = n->getContentSize().width * n->getScaleX();
        n->setPosition(Point(x + w / 2.0f, 0));
        x += w + padding;
    }
}

} // namespace engine
