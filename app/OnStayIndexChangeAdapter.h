/*
 * Declares a listener that turns the two notifications of an index change into calls on one native
 * object. create() fills in the target and both functions.
 */
#pragma once
#include "app/IOnStayIndexChangeListener.h"

namespace elf {

using SEL_StayIndexChange = void (engine::Ref::*)(int, int);

// Delivers index changes to native member functions.
class OnStayIndexChangeAdapter : public IOnStayIndexChangeListener {
public:
    static OnStayIndexChangeAdapter* create(engine::Ref* target, SEL_StayIndexChange start,
                                            SEL_StayIndexChange finish);
    ~OnStayIndexChangeAdapter() override = default;
    void onChangeStart(int from, int to) override;
    void onChangeFinished(int from, int to) override;

private:
    OnStayIndexChangeAdapter() = default;
    // The target has to stay alive for as long as notifications can arrive, since nothing here
    // keeps it.
    engine::Ref* _target = nullptr; // not retained
    SEL_StayIndexChange _start = nullptr;
    SEL_StayIndexChange _finish = nullptr;
};

} // namespace elf
