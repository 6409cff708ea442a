/*
 * Measures the process's resident memory through the proc file system and asks the allocator to
 * give freed pages back. A figure that cannot be read is reported as 0 rather than as an error.
 */
#include "engine/base/Memory.h"
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace memory {

void returnFreedPages() {
#if defined(__GLIBC__)
    // glibc only; with another C library the function does nothing.
    malloc_trim(0);
#endif
}

// Read once a frame: plain system calls, no stdio buffer.
std::size_t residentBytes() {
    int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    // One byte is held back for the terminator that sscanf needs.
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    unsigned long size = 0, resident = 0;
    if (std::sscanf(text, "%lu %lu", &size, &resident) != 2) return 0;
    static const long pageBytes = sysconf(_SC_PAGESIZE);
    // The second statm field counts pages: 2000 pages of 4096 bytes make 8192000 bytes.
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(pageBytes);
}

// A failed reading is 0 and therefore cannot lower the stored peak.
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
                // The kernel gives this value in units of 1024 bytes.
                bytes = static_cast<std::size_t>(kib) * 1024;
                break;
            }
        std::fclose(f);
    }
    return bytes;
}

} // namespace memory
} // namespace engine
