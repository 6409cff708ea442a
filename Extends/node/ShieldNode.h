#pragma once
#include "Extends/node/TouchNode.h"

namespace elf {

// Keeps touches from the nodes below it: inside its rectangle (or polygon),
// or, with shieldInOrOut false, everywhere outside it.
class ShieldNode : public TouchNode {
public:
    static ShieldNode* create();
    ShieldNode();

    bool isTouchInSize(float x, float y) override;
    void setShieldInOrOut(bool inside) { _shieldInOrOut = inside; }
    bool getShieldInOrOut() const { return _shieldInOrOut; }

protected:
    bool _shieldInOrOut = true;
};

} // namespace elf
