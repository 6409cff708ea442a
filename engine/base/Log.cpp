/*
 * Formats a message once and hands the same text to stderr, to the optional log file and then to
 * the registered listeners. log and logTag only collect their arguments; logv does the work. The
 * file pointer, the listener map and the id counter are shared state without a lock.
 */
#include "engine/base/Log.h"
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {
FILE* sLogFile = nullptr;
// Built on first use, so a listener can be added even while other files' globals are still being
// initialised.
std::map<int, LogListener>& listeners() {
    static std::map<int, LogListener> l;
    return l;
}
int sNextListener = 1;
} // namespace

const char* defaultLogTag() { return "elf"; }

void logv(const char* tag, const char* format, va_list args) {
    char stackBuf[1024];
    // Formatting uses up an argument list. The first pass works on a copy so that args is still
    // intact for a second pass.
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(stackBuf, sizeof stackBuf, format, copy);
    va_end(copy);
    std::string heapBuf;
    const char* text = stackBuf;
    if (n < 0) {
        text = "(log format error)";
    } else if (static_cast<size_t>(n) >= sizeof stackBuf) {
        // n leaves out the terminator, so a text of exactly 1024 characters already needs this
        // path. The extra byte is for the terminator and is trimmed off afterwards.
        heapBuf.resize(static_cast<size_t>(n) + 1);
        vsnprintf(&heapBuf[0], heapBuf.size(), format, args);
        heapBuf.resize(static_cast<size_t>(n));
        text = heapBuf.c_str();
    }
    fprintf(stderr, "D/%s: %s\n", tag, text);
    if (sLogFile) {
        fprintf(sLogFile, "D/%s: %s\n", tag, text);
        // Flushed line by line so that the file is current even if the process dies.
        fflush(sLogFile);
    }
    if (!listeners().empty()) {
        // Copy so a listener may remove itself while being called.
        std::vector<LogListener> current;
        for (auto& kv : listeners()) current.push_back(kv.second);
        for (auto& l : current) l(tag, text);
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(defaultLogTag(), format, args);
    va_end(args);
}

void logTag(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(tag, format, args);
    va_end(args);
}

// The file is only borrowed: it is not closed here or when replaced, so it must stay open while
// set.
void setLogFile(FILE* file) { sLogFile = file; }

int addLogListener(LogListener listener) {
    int id = sNextListener++;
    listeners()[id] = std::move(listener);
    return id;
}

void removeLogListener(int id) { listeners().erase(id); }

} // namespace engine
