#pragma once
#include "Extends/node/ElfNode.h"
#include "app/ElfFunc.h"
#include <string>
#include <vector>

namespace elf {

// Three resid lists played as consecutive steps (intro, body, outro), each
// step repeated its own number of times, the whole repeated loops times;
// then the node hides and fires its listener. Plays from creation.
class JointAnimateNode : public ElfNode {
public:
    static constexpr int kSteps = 3;
    static JointAnimateNode* create();
    JointAnimateNode();
    ~JointAnimateNode() override;

    void start();
    void stop();
    void addResidToArray(const char* resid, int step);
    void clearResidArray(int step);
    int getFrameCountByStep(int step);
    void setStepLoops(int loops, int step);
    int getStepLoops(int step);
    void setLoops(int loops) { _loops = loops; }
    int getLoops() const { return _loops; }
    void setFrameDelay(float delay) { _frameDelay = delay; }
    float getFrameDelay() const { return _frameDelay; }
    void setProgressTime(float t) { _progressTime = t; }
    float getProgressTime() const { return _progressTime; }
    void setPaused(bool paused) { _paused = paused; }
    bool getPaused() const { return _paused; }
    // The step playing now (0..2), kSteps once the loops are over.
    int getRunningStep();
    // Complete passes through the running step so far.
    int getRunningStepLoops();
    int getRunningLoops();
    void calcResidByProgress(float t);

    void setListener(int handler);
    void setListenerFunc(engine::FiniteTimeAction* callFunc);
    void resetListener();

    void reload() override;
    void update(float dt) override;

private:
    struct Position {
        bool over = false;   // loops done
        bool empty = false;  // nothing to play
        int step = 0, passes = 0, index = 0, loops = 0;
    };
    Position locate(float t) const;
    long long total() const;
    bool stepInRange(int step, const char* message);

    std::vector<std::string> _lists[kSteps];
    int _stepLoops[kSteps] = {1, 1, 1};
    engine::RefPtr<engine::Array> _preloaded;
    float _frameDelay = 0.1f;
    float _progressTime = 0;
    int _loops = 1;
    bool _paused = false;
    engine::RefPtr<ElfFunc> _listener;
};

} // namespace elf
