#include "engine/base/Memory.h"

#include <sys/mman.h>
#include <cstring>

#include <gtest/gtest.h>

namespace {
using namespace engine;

// A burst of 32 MiB touched and handed back between two samples: the peak keeps
// the burst, the resident size after it does not.
TEST(ResidentPeak, KeepsTheHighestSampleAfterTheMemoryIsGone) {
    memory::ResidentPeak peak;
    const std::size_t before = peak.sample();
    ASSERT_GT(before, 0u) << "no resident size from the system";
    const std::size_t burst = 32u << 20;
    void* block = mmap(nullptr, burst, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    std::memset(block, 1, burst);
    const std::size_t during = peak.sample();
    munmap(block, burst);
    const std::size_t after = peak.sample();

    EXPECT_GE(during, before + burst - (2u << 20));
    EXPECT_EQ(peak.bytes(), during);
    EXPECT_LT(after, during - burst / 2);
}

} // namespace
