#pragma once
#include "engine/base/Ref.h"

namespace elf {

// Told when the resting index of a swipe or drag starts and finishes changing.
class IOnStayIndexChangeListener : public engine::Ref {
public:
    virtual void onChangeStart(int from, int to) = 0;
    virtual void onChangeFinished(int from, int to) = 0;
};

} // namespace elf
