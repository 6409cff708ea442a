/*
 * Gives scripts random numbers, a system name, cache clean-up and a lifecycle callback, all
 * through static state. The random forms share one generator, so a call to any of them advances
 * the sequence for the others, and initRandom() with the same seed repeats it. The handler given
 * to setListener() is owned here until resetListener() or the next setListener() releases it.
 */
#include "app/SystemHelper.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/GlyphCache.h"
#include "engine/script/LuaEngine.h"
#include <string>
#include "engine/platform/Clock.h"

namespace elf {

SystemEventListener* SystemHelper::mListener = nullptr;
const char* SystemHelper::mSystem = "unknown";
int SystemHelper::sScriptHandler = 0;
int SystemHelper::mSeed = 0;

namespace {
std::string& systemName() {
    static std::string* name = new std::string("unknown");
    return *name;
}
} // namespace

void SystemHelper::initRandom(int seed) { mSeed = seed; }

int SystemHelper::nextValue() {
    // Unsigned arithmetic makes the step wrap at 32 bits instead of overflowing. From seed 0 the
    // state becomes 2531011, and its bits 16 to 30 give 38.
    uint32_t s = static_cast<uint32_t>(mSeed) * 214013u + 2531011u;
    mSeed = static_cast<int>(s);
    return static_cast<int>((s >> 16) & 0x7fff);
}

// The remainder lies in 0 to 32766, so the quotient reaches both 0 and 1; a draw of 32767 wraps to
// 0.
float SystemHelper::random() { return static_cast<float>((nextValue() % 32767) / 32766.0); }

bool SystemHelper::random(float p) { return random() <= p; }

int SystemHelper::random(int min, int max) {
    if (max <= min) {
        engine::log("SystemHelper::random: max %d must be greater than min %d", max, min);
        return min;
    }
    // Held in 64 bits because max - min can exceed an int, as with -2000000000 and 2000000000. For
    // 10 and 20, a draw of 38 gives 10 + 8 = 18.
    int64_t span = static_cast<int64_t>(max) - min;
    return static_cast<int>(min + nextValue() % span);
}

uint64_t SystemHelper::currentTimeMillis() { return engine::Clock::currentTimeMillis(); }

void SystemHelper::setSystemName(const char* name) {
    systemName() = name ? name : "";
    // The assignment may move the text, so the pointer is fetched again; one taken earlier from
    // getSystemName() may no longer be valid.
    mSystem = systemName().c_str();
}

const char* SystemHelper::getSystemName() { return mSystem; }

void SystemHelper::cleanUnusedTexture() {
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::GlyphCache::getInstance()->clear();
}

int SystemHelper::getPlatFormID() { return 2; }

void SystemHelper::setSystemEventListener(SystemEventListener* listener) { mListener = listener; }

void SystemHelper::SystemEventPut(const char* event) { (void)event; }

void SystemHelper::setListener(int handler) {
    resetListener();
    sScriptHandler = handler;
}

void SystemHelper::resetListener() {
    if (sScriptHandler) {
        int h = sScriptHandler;
        sScriptHandler = 0;
        if (engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine())
            e->removeScriptHandler(h);
    }
}

void SystemHelper::executeListener(int state) {
    engine::log("$change state %d", state);
    if (!sScriptHandler) return;
    engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!e) return;
    e->pushInt(state);
    e->executeFunctionByHandler(sScriptHandler, 1);
}

void SystemHelper::setIgnoreBigTimeDelta(bool ignore) { engine::Director::getInstance()->setIgnoreBigTimeDelta(ignore); }

} // namespace elf
