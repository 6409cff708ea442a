/*
 * Counts and logs failed assertions, then passes each to one optional process-wide hook and
 * returns to the caller.
 */
#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {

static AssertHook sHook = nullptr;
static int sFailures = 0;

void assertFailed(const char* message, const char* file, int line, const char* function) {
    ++sFailures;
    const char* msg = message ? message : "";
    log("Assert failed: %s", msg);
    log("Assertion location: %s:%d (%s)", file, line, function);
    if (sHook) sHook(msg, file, line);
}

AssertHook setAssertHook(AssertHook hook) {
    AssertHook old = sHook;
    sHook = hook;
    // The previous hook is returned so that a caller can put it back later.
    return old;
}

int assertFailureCount() { return sFailures; }

} // namespace engine
