#pragma once

namespace engine {

// Engine assertions log and carry on. The script host installs a hook that turns
// an assertion raised inside a script call into a script error.
using AssertHook = void (*)(const char* message, const char* file, int line);

void assertFailed(const char* message, const char* file, int line, const char* function);
AssertHook setAssertHook(AssertHook hook);
int assertFailureCount();

} // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                      \
    do {                                                                              \
        if (!(cond)) ::engine::assertFailed((msg), __FILE__, __LINE__, __func__);     \
    } while (0)
