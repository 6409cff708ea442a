#pragma once
#include <cstdint>

namespace engine {

class Clock {
public:
    // Wall clock in milliseconds since 1970 (follows system time changes).
    static uint64_t currentTimeMillis();
    // CPU time used by the process, as clock() reports it.
    static double processorClockSeconds();
    // Steady time for measuring intervals; the origin is arbitrary.
    static double monotonicSeconds();
};

} // namespace engine
