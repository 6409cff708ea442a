#pragma once
#include <cstdint>

namespace elf {

// Receives system events on platforms that deliver them; nothing reads it here.
class SystemEventListener {
public:
    virtual ~SystemEventListener() = default;
    virtual void onSystemEvent(const char* event) { (void)event; }
};

// Static services for scripts: random numbers, the clock, platform identity,
// texture clean-up, the lifecycle listener and the big-time-step switch.
class SystemHelper {
public:
    static SystemEventListener* mListener;
    static const char* mSystem;
    static int sScriptHandler;
    static int mSeed; // used as an unsigned 32-bit state

    static void initRandom(int seed = 0);
    // The next value in [0, 1]; 1.0 is reachable.
    static float random();
    // True when a fresh random() is at most p.
    static bool random(float p);
    // The next value in [min, max); needs max > min (else min, with a log line).
    static int random(int min, int max);

    static uint64_t currentTimeMillis();
    static void setSystemName(const char* name);
    static const char* getSystemName();
    static void cleanUnusedTexture();
    static int getPlatFormID();
    static void setSystemEventListener(SystemEventListener* listener);
    static void SystemEventPut(const char* event);

    // The lifecycle listener: called with 1 on entering the background and 2
    // on returning. The handler is owned from now on.
    static void setListener(int handler);
    static void resetListener();
    static void executeListener(int state);

    static void setIgnoreBigTimeDelta(bool ignore);

private:
    // The raw 15-bit draw all three random forms share.
    static int nextValue();
};

} // namespace elf
