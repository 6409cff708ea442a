#pragma once
#include <cstdint>

namespace engine {

// The clocks motion is measured with. Under a fixed step (setFixedStep) the
// millisecond, processor and monotonic clocks advance by exactly the step once
// per frame (advanceFrame), so a replayed fling or hold lands the same way on
// every run and machine. The date and time of day are not these clocks, and a
// budget measured inside one frame reads the real* clocks.
class Clock {
public:
    // Wall clock in milliseconds since 1970 (follows system time changes).
    static uint64_t currentTimeMillis();
    // CPU time used by the process, as clock() reports it.
    static double processorClockSeconds();
    // Steady time for measuring intervals; the origin is arbitrary.
    static double monotonicSeconds();

    // The same clocks, always read from the system.
    static uint64_t realTimeMillis();
    static double realProcessorClockSeconds();
    static double realMonotonicSeconds();

    // seconds > 0: the clocks above start from their real readings now and
    // advance by that step per frame; <= 0: they read the system again.
    static void setFixedStep(double seconds);
    static double getFixedStep();
    // Called once at the start of every frame.
    static void advanceFrame();
};

} // namespace engine
