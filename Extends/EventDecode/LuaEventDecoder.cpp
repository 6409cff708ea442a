/*
 * Forwards touch reports to a script function through call() and turns its number into a claim.
 * The decoder owns one handler, where 0 means none, and releases it on replacement or destruction.
 */
#include "Extends/EventDecode/LuaEventDecoder.h"
#include "Extends/node/ElfNode.h"
#include "app/ScriptHandlers.h"
#include "engine/script/LuaEngine.h"

using namespace engine;

namespace elf {

LuaEventDecoder* LuaEventDecoder::create() { return autoreleased(new LuaEventDecoder()); }

LuaEventDecoder::~LuaEventDecoder() { unregisterScriptHandler(); }

void LuaEventDecoder::setListener(int handler) {
    // Setting the same handler again must not release it, or the stored number would refer to a
    // released function.
    if (handler == _handler) return;
    unregisterScriptHandler();
    _handler = handler;
}

void LuaEventDecoder::unregisterScriptHandler() {
    // The field is cleared before the release, so code reached from there already finds no
    // handler.
    const int old = _handler;
    _handler = 0;
    handlers::release(old);
}

bool LuaEventDecoder::call(int phase, float x, float y) {
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!lua || !_handler) return false;
    // The function may remove the node, replace itself or drop this decoder.
    RefPtr<LuaEventDecoder> keepSelf(this);
    RefPtr<Node> keepNode(_delegateNode);
    // The push order is the script's argument order, and the 3 passed to run must match the number
    // of pushes.
    lua->pushInt(phase);
    lua->pushFloat(x);
    lua->pushFloat(y);
    return handlers::run(_handler, 3) != 0;
}

bool LuaEventDecoder::onTouchDwon(float x, float y) {
    if (!_handler || !_delegateNode || !_delegateNode->isTouchInSize(x, y)) return false;
    return call(0, x, y);
}

bool LuaEventDecoder::onTouchMove(float x, float y, float, float) {
    if (!_handler || !_delegateNode || !_delegateNode->isTouchInSize(x, y)) return false;
    return call(1, x, y);
}

bool LuaEventDecoder::onTouchUp(float x, float y) {
    if (!_handler) return false;
    return call(2, x, y);
}

} // namespace elf
