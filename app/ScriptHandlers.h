#pragma once
// The holders' common moves: remove a handler from the script engine, run one.
namespace elf {
namespace handlers {

// Removes the handler from the installed script engine (0 is ignored).
void release(int handler);
// A second handler on the same function, for a copy that must own its own
// (0 for 0, a dead handler or no engine).
int duplicate(int handler);
// Runs the handler with the arguments the caller pushed; 0 without an engine.
int run(int handler, int numArgs);
void pushInt(int value);
void pushString(const char* text);

} // namespace handlers
} // namespace elf
