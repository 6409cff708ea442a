#pragma once
#include "Extends/node/ButtonNode.h"
#include "Extends/EventDecode/ClickEventDecoder.h"

namespace elf {

// A button recognised by a short tap (see ClickEventDecoder). Unlike the
// button it shows a resid of its own as any framework node does.
class ClickNode : public ButtonNode {
public:
    static ClickNode* create();
    ClickNode();

    void setResid(const char* resid) override;
    void setMaxMove(float maxMove);
    float getMaxMove();
    void setClickTime(long ms);
    long getClickTime();
    ClickEventDecoder* getClickDecoder() const { return _clickDecoder.get(); }

    void visit() override;

protected:
    engine::RefPtr<ClickEventDecoder> _clickDecoder;
};

} // namespace elf
