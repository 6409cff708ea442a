/*
 * Passes the start and the finish of an index change to member functions of one target. A phase
 * whose function is null is skipped, so a caller may listen to just one of them.
 */
#include "app/OnStayIndexChangeAdapter.h"

namespace elf {

OnStayIndexChangeAdapter* OnStayIndexChangeAdapter::create(engine::Ref* target, SEL_StayIndexChange start,
                                                           SEL_StayIndexChange finish) {
    auto* a = new OnStayIndexChangeAdapter();
    a->_target = target;
    a->_start = start;
    a->_finish = finish;
    return engine::autoreleased(a);
}

void OnStayIndexChangeAdapter::onChangeStart(int from, int to) {
    if (_target && _start) (_target->*_start)(from, to);
}

void OnStayIndexChangeAdapter::onChangeFinished(int from, int to) {
    if (_target && _finish) (_target->*_finish)(from, to);
}

} // namespace elf
