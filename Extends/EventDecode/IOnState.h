#pragma once

namespace elf {

// The states of a piece: 0 picked up, 1 dragged, 2 dropped, 3 settled.
using OnStateType = int;

class IOnState {
public:
    virtual ~IOnState() = default;
    virtual void onState(OnStateType state) = 0;
};

} // namespace elf
