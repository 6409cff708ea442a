/*
 * Draws a menu item as a plain rectangle whose colour follows its state. State changes go through
 * the silent methods, which update the state and then call updateColor to refill the vertex
 * colours that draw uses. The methods without the suffix do the same and then tell the state
 * listener, if there is one. setContentSize keeps the rectangle's corners in step with the item's
 * size.
 */
#include "Extends/node/text/basic/rich/MenuItemColor.h"
#include "Extends/node/text/basic/rich/MenuItemColorStateListener.h"
#include "engine/base/Assert.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"

using namespace engine;

namespace elf {

namespace {
// Stands in for each colour a factory is not given; such a state is filled with zero colour and
// zero alpha.
const Color4B kNone(0, 0, 0, 0);

MenuItemColor* make(const Color4B& normal, const Color4B& selected, const Color4B& focused, const Color4B& disabled,
                    Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItemColor();
    if (item->initWithColorAndTarget(normal, selected, focused, disabled, target, selector)) return autoreleased(item);
    delete item;
    return nullptr;
}
} // namespace

// The factories differ in what c2 means. With two colours it is the selected one; with three or
// four it is the focused one and c3 the selected one, which is why those calls pass c1, c3, c2 to
// make.
MenuItemColor* MenuItemColor::create(const Color4B& c1) { return make(c1, kNone, kNone, kNone, nullptr, nullptr); }
MenuItemColor* MenuItemColor::create(const Color4B& c1, Ref* target, SEL_MenuHandler selector) {
    return make(c1, kNone, kNone, kNone, target, selector);
}
MenuItemColor* MenuItemColor::create(const Color4B& c1, const Color4B& c2) {
    return make(c1, c2, kNone, kNone, nullptr, nullptr);
}
MenuItemColor* MenuItemColor::create(const Color4B& c1, const Color4B& c2, Ref* target, SEL_MenuHandler selector) {
    return make(c1, c2, kNone, kNone, target, selector);
}
MenuItemColor* MenuItemColor::create(const Color4B& c1, const Color4B& c2, const Color4B& c3) {
    return make(c1, c3, c2, kNone, nullptr, nullptr);
}
MenuItemColor* MenuItemColor::create(const Color4B& c1, const Color4B& c2, const Color4B& c3, Ref* target,
                                     SEL_MenuHandler selector) {
    return make(c1, c3, c2, kNone, target, selector);
}
MenuItemColor* MenuItemColor::create(const Color4B& c1, const Color4B& c2, const Color4B& c3, const Color4B& c4) {
    return make(c1, c3, c2, c4, nullptr, nullptr);
}
MenuItemColor* MenuItemColor::create(const Color4B& c1, const Color4B& c2, const Color4B& c3, const Color4B& c4,
                                     Ref* target, SEL_MenuHandler selector) {
    return make(c1, c3, c2, c4, target, selector);
}

bool MenuItemColor::initWithColorAndTarget(const Color4B& normal, const Color4B& selected, const Color4B& focused,
                                           const Color4B& disabled, Ref* target, SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector)) return false;
    _normalColor = normal;
    _selectedColor = selected;
    _focusedColor = focused;
    _disabledColor = disabled;
    setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    // Needs the four colours stored above, since it picks one of them to fill the vertex colours
    // before the first draw.
    updateColor();
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionColor));
    return true;
}

// Selection wins over focus, and focus over the enabled flag: a disabled item that has the focus
// shows the focused colour, not the disabled one.
Color4B MenuItemColor::getCurrentColor() const {
    if (_selected) return _selectedColor;
    if (_focus) return _focusedColor;
    return _enabled ? _normalColor : _disabledColor;
}

void MenuItemColor::updateColor() {
    const Color4B c = getCurrentColor();
    // The qualified calls go straight to the base setters, so an override of either cannot be
    // entered from here.
    NodeRGBA::setColor(Color3B(c.r, c.g, c.b));
    NodeRGBA::setOpacity(c.a);
    // All four corners get the same colour as floats from 0 to 1; a component of 51 becomes 0.2.
    for (int i = 0; i < 4; ++i) {
        _squareColors[i * 4 + 0] = c.r / 255.0f;
        _squareColors[i * 4 + 1] = c.g / 255.0f;
        _squareColors[i * 4 + 2] = c.b / 255.0f;
        _squareColors[i * 4 + 3] = c.a / 255.0f;
    }
}

void MenuItemColor::setContentSize(const Size& size) {
    const float w = size.width, h = size.height;
    // Ordered for a triangle strip: lower left, lower right, upper left, upper right. A size of
    // 100 by 40 gives (0,0), (100,0), (0,40), (100,40).
    const float v[8] = {0, 0, w, 0, 0, h, w, h};
    for (int i = 0; i < 8; ++i) _squareVertices[i] = v[i];
    MenuItem::setContentSize(size);
}

void MenuItemColor::draw() {
    ShaderProgram* program = getShaderProgram();
    ENGINE_ASSERT(program != nullptr, "No shader program set for this node");
    // Where the assertion does not stop the program, an item without a shader is simply not drawn.
    if (!program) return;
    gl::beginCustomDraw();
    gl::enableVertexAttribs(gl::kVertexAttribFlag_Position | gl::kVertexAttribFlag_Color);
    program->use();
    program->setUniformsForBuiltins();
    // With no buffer bound, the two pointers below are read as memory addresses; with one bound,
    // they would count as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(gl::kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, _squareVertices);
    glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    // The arrays are members and are read during this call, so they must be up to date by now.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Renderer::getInstance()->addDrawCalls(1);
}

// Changes state and colour without telling the listener, which lets a caller adjust the item
// without setting off its callbacks.
void MenuItemColor::selectedSilent() {
    MenuItem::selected();
    updateColor();
}

// The base class must clear the selection first, because updateColor reads that state to choose
// the colour.
void MenuItemColor::unselectedSilent() {
    MenuItem::unselected();
    updateColor();
}

void MenuItemColor::setEnabledSilent(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateColor();
}

void MenuItemColor::setFocusSilent(bool focus) {
    _focus = focus;
    updateColor();
}

// A listener may drop the label and with it this item: keep it for the call.
void MenuItemColor::selected() {
    RefPtr<MenuItemColor> keep(this);
    selectedSilent();
    // The listener comes last, so it already finds the item in its new state and colour.
    if (_stateListener) _stateListener->onMenuItemColorSelected(this);
}

void MenuItemColor::unselected() {
    RefPtr<MenuItemColor> keep(this);
    unselectedSilent();
    if (_stateListener) _stateListener->onMenuItemColorDeselected(this);
}

void MenuItemColor::setEnabled(bool enabled) {
    RefPtr<MenuItemColor> keep(this);
    setEnabledSilent(enabled);
    // No comparison with the old value is made: enabling an enabled item notifies the listener
    // again.
    if (!_stateListener) return;
    if (enabled)
        _stateListener->onMenuItemColorEnabled(this);
    else
        _stateListener->onMenuItemColorDisabled(this);
}

// Focus is kept in this class's own flag, and as in setEnabled a repeated value is reported again.
void MenuItemColor::setFocus(bool focus) {
    RefPtr<MenuItemColor> keep(this);
    setFocusSilent(focus);
    if (!_stateListener) return;
    if (focus)
        _stateListener->onMenuItemColorFocused(this);
    else
        _stateListener->onMenuItemColorUnfocused(this);
}

} // namespace elf
