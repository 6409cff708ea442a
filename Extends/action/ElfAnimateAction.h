#pragma once
#include "engine/actions/ActionInterval.h"
#include <string>
#include <vector>

namespace elf {

class ElfNode;

// Cycles a framework node through images for as long as it runs: each frame
// shows resids[elapsed seconds mod (count × frame delay) ÷ frame delay]. On
// stop the node shows the stop image, unless that is "NULL".
class ElfAnimateAction : public engine::ActionInterval {
public:
    static ElfAnimateAction* create(float duration);
    void addResid(const char* resid);
    void setFrameDelay(float delay) { _frameDelay = delay; }
    float getFrameDelay() const { return _frameDelay; }
    void setStopResid(const char* resid);
    const char* getStopResid() const { return _stopResid.c_str(); }
    const std::vector<std::string>& getResids() const { return _resids; }

    ElfAnimateAction* copy() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    float _frameDelay = 0.1f;
    std::string _stopResid = "NULL";
    std::vector<std::string> _resids;
    ElfNode* _node = nullptr; // the running target, kept alive by the engine
};

} // namespace elf
