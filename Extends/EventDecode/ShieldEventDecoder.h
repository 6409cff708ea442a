#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"

namespace elf {

// Swallows the down and move reports the node's area answers true for and
// lets every end pass, so handlers below still see their touches finish.
class ShieldEventDecoder : public BasicEventDecoder {
public:
    static ShieldEventDecoder* create();
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchDwon(float x, float y) override;
    bool onTouchUp(float x, float y) override;
};

} // namespace elf
