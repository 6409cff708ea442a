#pragma once
#include "Extends/EventDecode/LuaEventDecoder.h"
#include "Extends/node/TouchNode.h"

namespace elf {

// A touch node whose touches go straight to a script function.
class LuaTouchNode : public TouchNode {
public:
    static LuaTouchNode* create();
    LuaTouchNode();
    void setListener(int handler) { _luaDecoder->setListener(handler); }
    LuaEventDecoder* getLuaDecoder() const { return _luaDecoder.get(); }

private:
    engine::RefPtr<LuaEventDecoder> _luaDecoder;
};

} // namespace elf
