#include "engine/platform/Clock.h"
#include <chrono>
#include <ctime>
#include <sys/time.h>

namespace engine {

uint64_t Clock::currentTimeMillis() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u;
}

double Clock::processorClockSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double Clock::monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
