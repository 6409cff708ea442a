/*
 * Gives each clock two modes: it reads the system when no fixed step is set, and otherwise returns
 * a saved base plus frames times step. setFixedStep takes the bases and restarts the count. After
 * that advanceFrame has to run once per frame, or time stands still.
 */
#include "engine/platform/Clock.h"
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace engine {

namespace {

// Whole microseconds per step, so that a step like 0.02 s adds exactly 20 ms
// per frame however many frames have passed.
std::atomic<int64_t> sStepMicros{0};
std::atomic<int64_t> sFrames{0};
uint64_t sBaseMillis = 0;
double sBaseProcessor = 0;
double sBaseMonotonic = 0;

// Three frames at 0.02 s give 3 * 20000 = 60000 microseconds.
int64_t elapsedMicros() { return sFrames.load(std::memory_order_relaxed) * sStepMicros.load(std::memory_order_relaxed); }

} // namespace

uint64_t Clock::realTimeMillis() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u;
}

double Clock::realProcessorClockSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double Clock::realMonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

uint64_t Clock::currentTimeMillis() {
    if (sStepMicros.load(std::memory_order_relaxed) <= 0) return realTimeMillis();
    // Only the total is rounded down, so errors do not add up: three steps of 16667 give 50001 /
    // 1000 = 50 ms.
    return sBaseMillis + static_cast<uint64_t>(elapsedMicros() / 1000);
}

double Clock::processorClockSeconds() {
    if (sStepMicros.load(std::memory_order_relaxed) <= 0) return realProcessorClockSeconds();
    return sBaseProcessor + static_cast<double>(elapsedMicros()) / 1e6;
}

double Clock::monotonicSeconds() {
    if (sStepMicros.load(std::memory_order_relaxed) <= 0) return realMonotonicSeconds();
    return sBaseMonotonic + static_cast<double>(elapsedMicros()) / 1e6;
}

void Clock::setFixedStep(double seconds) {
    int64_t micros = seconds > 0 && std::isfinite(seconds) ? static_cast<int64_t>(std::llround(seconds * 1e6)) : 0;
    // A positive step that rounds to zero would otherwise switch fixed stepping off.
    if (seconds > 0 && micros < 1) micros = 1;
    // The bases come from the real clocks, so time gained under an earlier step is dropped.
    sBaseMillis = realTimeMillis();
    sBaseProcessor = realProcessorClockSeconds();
    sBaseMonotonic = realMonotonicSeconds();
    sFrames.store(0, std::memory_order_relaxed);
    sStepMicros.store(micros, std::memory_order_relaxed);
}

double Clock::getFixedStep() { return static_cast<double>(sStepMicros.load(std::memory_order_relaxed)) / 1e6; }

void Clock::advanceFrame() {
    if (sStepMicros.load(std::memory_order_relaxed) > 0) sFrames.fetch_add(1, std::memory_order_relaxed);
}

} // namespace engine
