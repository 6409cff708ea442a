#include "Extends/node/progress/ElfProgressTimer.h"

namespace elf {

ElfProgressTimer* ElfProgressTimer::create() {
    auto* n = new ElfProgressTimer();
    if (n->init()) return engine::autoreleased(n);
    delete n;
    return nullptr;
}

void ElfProgressTimer::setPercentage(float percentage) {
    if (!(percentage > 0)) percentage = 0;
    if (percentage > 100) percentage = 100;
    _percentage = percentage;
}

} // namespace elf
