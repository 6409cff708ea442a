#pragma once
#include "engine/actions/ActionInstant.h"
#include <string>

namespace elf {

// Shows another image on a framework node at once; other targets are left alone.
class ActionResid : public engine::ActionInstant {
public:
    static ActionResid* create(const char* resid);
    const char* getResid() const { return _resid.c_str(); }

    ActionResid* copy() override;
    void update(float t) override;

protected:
    std::string _resid;
    bool _hasResid = false; // a null resid clears the image, as setResid(nullptr) does
};

} // namespace elf
