#include "engine/base/Memory.h"
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

namespace engine {
namespace memory {

void returnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::size_t residentBytes() {
    std::size_t bytes = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        if (std::fscanf(f, "%lu %lu", &size, &resident) == 2)
            bytes = static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::fclose(f);
    }
    return bytes;
}

std::size_t ResidentPeak::sample() {
    std::size_t now = residentBytes();
    if (now > _bytes) _bytes = now;
    return now;
}

std::size_t peakResidentBytes() {
    std::size_t bytes = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned long kib = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1) {
                bytes = static_cast<std::size_t>(kib) * 1024;
                break;
            }
        std::fclose(f);
    }
    return bytes;
}

} // namespace memory
} // namespace engine
