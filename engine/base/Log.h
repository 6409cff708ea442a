#pragma once
#include <cstdarg>
#include <functional>
#include <cstdio>

namespace engine {

// printf-style log to stderr, one line per call, tagged like the Android log:
// "D/<tag>: <text>". The format is always ours; outside text goes in as "%s".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logv(const char* tag, const char* format, va_list args);

// Extra destination for every line (the player's --log file, the redirect of the
// framework's FileHelper). Null restores stderr only.
void setLogFile(FILE* file);

// Observers of every log line, for tests and in-game consoles.
using LogListener = std::function<void(const char* tag, const char* message)>;
int addLogListener(LogListener listener);
void removeLogListener(int id);

const char* defaultLogTag();

} // namespace engine
