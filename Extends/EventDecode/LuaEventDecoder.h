#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"

namespace elf {

// Hands every touch on its node to a script function as (phase, x, y): phase
// 0 down, 1 move, 2 up, x and y world points. A non-zero answer claims the
// report. Downs and moves count only inside the node; ups count anywhere.
class LuaEventDecoder : public BasicEventDecoder {
public:
    static LuaEventDecoder* create();
    ~LuaEventDecoder() override;

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;

    // Releases the previous handler.
    void setListener(int handler);
    void unregisterScriptHandler();
    int getListener() const { return _handler; }

private:
    bool call(int phase, float x, float y);
    int _handler = 0;
};

} // namespace elf
