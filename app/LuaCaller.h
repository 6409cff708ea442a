#pragma once
#include <map>
#include <string>

namespace elf {

// The one registry through which native code calls script functions by name.
class LuaCaller {
public:
    static LuaCaller* getInstance();
    ~LuaCaller();

    // Replaces what is stored under name; a handler of 0 just removes it. The
    // handler is handed over.
    void checkIn(const char* name, int handler);
    void checkOut(const char* name);
    // Runs the handler under name with text as its one argument; 0 when there
    // is none.
    int call(const char* name, const char* text);
    void executeScriptFile(const char* path);
    int handlerFor(const char* name) const;

private:
    LuaCaller() = default;
    std::map<std::string, int> _handlers;
};

} // namespace elf
