/*
 * Holds what happens when a menu item is chosen. Activation runs whichever of three handlers are
 * set, in a fixed order: the target's member function, the C++ callback, then the script handler.
 * The script hook is shared by all items, while a handler number belongs to one item, which
 * releases it on replacement or destruction.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

static MenuItemScriptHook sMenuItemHook = nullptr;

void MenuItem::setScriptHook(MenuItemScriptHook hook) { sMenuItemHook = hook; }

MenuItem* MenuItem::create() { return create(nullptr, nullptr); }

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* m = new MenuItem();
    if (m->initWithTarget(target, selector)) return autoreleased(m);
    delete m;
    return nullptr;
}

MenuItem* MenuItem::create(std::function<void(Ref*)> callback) {
    MenuItem* m = create(nullptr, nullptr);
    if (m) m->setCallback(std::move(callback));
    return m;
}

MenuItem::~MenuItem() { unregisterScriptTapHandler(); }

bool MenuItem::init() { return initWithTarget(nullptr, nullptr); }

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    _listener = target;
    _selector = selector;
    _enabled = true;
    _selected = false;
    return true;
}

Rect MenuItem::rect() {
    // Position minus the anchored share of the size: a 100 x 40 item at (200, 100) with anchor 0.5
    // starts at (150, 80). Scale is not applied.
    const Point& p = getPosition();
    return Rect(p.x - _contentSize.width * _anchorPoint.x, p.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }

void MenuItem::activate() {
    if (!_enabled) return;
    // A callback may remove the item (and its last reference) from the menu.
    RefPtr<Ref> keep(this);
    if (_listener && _selector) (_listener->*_selector)(this);
    if (_callback) _callback(this);
    if (_scriptTapHandler && sMenuItemHook) sMenuItemHook(this, _scriptTapHandler);
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    _listener = target;
    _selector = selector;
}

void MenuItem::registerScriptTapHandler(int handler) {
    unregisterScriptTapHandler();
    _scriptTapHandler = handler;
}

void MenuItem::unregisterScriptTapHandler() {
    if (_scriptTapHandler) {
        releaseScriptHandler(_scriptTapHandler);
        // Zero stands for no handler, so a later call, such as the one from the destructor, does
        // not release the same handler twice.
        _scriptTapHandler = 0;
    }
}

} // namespace engine
