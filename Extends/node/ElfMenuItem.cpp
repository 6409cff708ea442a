/*
 * Runs a menu item's callbacks and keeps its enabled and selected flags. activate() is the centre:
 * it calls the native target first and the script handler second, and either may be absent. The
 * script handler id is owned here and released when replaced or when the item is destroyed.
 */
#include "Extends/node/ElfMenuItem.h"
#include "app/ScriptHandlers.h"

using namespace engine;

namespace elf {

ElfMenuItem* ElfMenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* item = new ElfMenuItem();
    if (item->initWithTarget(target, selector)) return autoreleased(item);
    delete item;
    return nullptr;
}

ElfMenuItem::ElfMenuItem() = default;

ElfMenuItem::~ElfMenuItem() { unregisterScriptHandler(); }

bool ElfMenuItem::init() { return initWithTarget(nullptr, nullptr); }

bool ElfMenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!TouchNode::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setTarget(target, selector);
    _enabled = true;
    _selected = false;
    return true;
}

void ElfMenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    _target = target;
    _selector = selector;
}

void ElfMenuItem::activate() {
    if (!_enabled) return;
    // Either call may drop the item from its tree.
    RefPtr<ElfMenuItem> keep(this);
    if (_target && _selector) (_target->*_selector)(this);
    // Read after the native call, so a target that unregisters the handler also stops it from
    // running this time.
    if (_scriptHandler) {
        // The handler sees the user tag, not the touch flags kept above it.
        int tag = getTag();
        // The mask keeps the low 17 bits: tag 131077 (0x20005) reaches the script as 5. Zero and
        // negative tags pass unchanged.
        handlers::pushInt(tag > 0 ? tag & 0x1FFFF : tag);
        handlers::run(_scriptHandler, 1);
    }
}

void ElfMenuItem::selected() { _selected = true; }

void ElfMenuItem::unselected() { _selected = false; }

bool ElfMenuItem::isEnabled() { return _enabled; }

void ElfMenuItem::setEnabled(bool enabled) { _enabled = enabled; }

bool ElfMenuItem::isSelected() { return _selected; }

void ElfMenuItem::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    _scriptHandler = handler;
}

void ElfMenuItem::unregisterScriptHandler() {
    int h = _scriptHandler;
    // Cleared before the release, so the item no longer names a handler that is being given up.
    _scriptHandler = 0;
    handlers::release(h);
}

Rect ElfMenuItem::rect() {
    const Point& p = getEnginePosition();
    const Size& s = getContentSize();
    const Point& a = getAnchorPoint();
    // Position (100, 50), size 40 by 20 and anchor (0.5, 0.5) give a rectangle at (80, 40). Scale
    // and rotation are not taken into account.
    return Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
}

} // namespace elf
