/*
 * Stores a colour as four integers and hands it to an AddColorNode as floats when update runs.
 */
#include "Extends/action/AddColorAction.h"
#include "Extends/node/AddColorNode.h"

using namespace engine;

namespace elf {

AddColorAction* AddColorAction::create(int r, int g, int b, int a) {
    auto* action = new AddColorAction();
    if (action->initColor(r, g, b, a)) return autoreleased(action);
    delete action;
    return nullptr;
}

bool AddColorAction::initColor(int r, int g, int b, int a) {
    _red = r;
    _green = g;
    _blue = b;
    _alpha = a;
    return true;
}

AddColorAction* AddColorAction::copy() { return create(_red, _green, _blue, _alpha); }

void AddColorAction::update(float) {
    auto* node = dynamic_cast<AddColorNode*>(_target);
    if (!node) return;
    // Maps 0..255 to 0..1, so 51 becomes 0.2. Dividing by 255.0 matters: integer division would
    // turn 51 into 0. Nothing is clamped here.
    node->setAddColor(static_cast<float>(_red / 255.0), static_cast<float>(_green / 255.0),
                      static_cast<float>(_blue / 255.0), static_cast<float>(_alpha / 255.0));
}

} // namespace elf
