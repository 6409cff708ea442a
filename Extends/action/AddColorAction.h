#pragma once
#include "engine/actions/ActionInstant.h"

namespace elf {

// Sets the additive colour of an AddColorNode at once (components 0..255);
// other targets are left alone.
class AddColorAction : public engine::ActionInstant {
public:
    static AddColorAction* create(int r, int g, int b, int a);
    virtual bool initColor(int r, int g, int b, int a);

    AddColorAction* copy() override;
    void update(float t) override;

protected:
    int _red = 0;
    int _green = 0;
    int _blue = 0;
    int _alpha = 0;
};

} // namespace elf
