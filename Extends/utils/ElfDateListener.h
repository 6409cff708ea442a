#pragma once
#include "Extends/utils/ElfDate.h"

namespace elf {

// A moment on a clock with the script function to call once the clock passes it.
class ElfDateListener : public ElfDate {
public:
    // At 2013-01-01 00:00:00.000, format HourMinuteSecond.
    static ElfDateListener* create(int handler);
    ~ElfDateListener() override;

    void registerScriptHandler(int handler);
    void unregisterScriptHandler();
    // Runs the function with no arguments (nothing without one).
    void executeScriptHandler();
    int getScriptHandler() const { return _handler; }

private:
    int _handler = 0;
};

} // namespace elf
