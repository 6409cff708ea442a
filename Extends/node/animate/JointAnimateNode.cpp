/*
 * Turns elapsed time into one image out of three lists played in order. Each update adds dt to the
 * progress time, and locate maps that time to a step, a pass and an index from the lists, loop
 * counts and delay alone, so the running getters and the picture follow the same rule. Once the
 * loops are used up, calcResidByProgress calls stop, which pauses and hides the node before
 * running the listener. Frames loaded for the lists are kept in a separate array, which plays no
 * part in timing.
 */
#include "Extends/node/animate/JointAnimateNode.h"
#include "Extends/node/animate/ResidListReader.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"

#include <cmath>
#include <cstring>

using namespace engine;

namespace elf {

JointAnimateNode* JointAnimateNode::create() {
    auto* node = new JointAnimateNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

// The listener object exists from the start with handler 0, so stop can execute it without a null
// check.
JointAnimateNode::JointAnimateNode()
    : _preloaded(autoreleased(new Array())), _listener(ElfFunc::create(0)) {}

JointAnimateNode::~JointAnimateNode() = default;

bool JointAnimateNode::stepInRange(int step, const char* message) {
    if (step >= 0 && step < kSteps) return true;
    ENGINE_ASSERT(false, message);
    return false;
}

// Only the clock, the pause flag and visibility are reset; lists, loop counts and listener stay,
// so a stopped node can be played again.
void JointAnimateNode::start() {
    _paused = false;
    setVisible(true);
    _progressTime = 0;
}

void JointAnimateNode::stop() {
    // The listener may drop the last outside reference to this node, so one is held until the
    // method returns.
    RefPtr<JointAnimateNode> keep(this);
    _paused = true;
    setVisible(false);
    RefPtr<ElfFunc> listener = _listener;
    listener->execute();
}

void JointAnimateNode::addResidToArray(const char* resid, int step) {
    if (!stepInRange(step, "addResidToArray index out of range !")) return;
    if (!ResidListReader::acceptable(resid, "JointAnimateNode::addResidToArray")) return;
    // The resid is listed even when no frame loads for it, so it still counts in the timing.
    _lists[step].emplace_back(resid);
    if (SpriteFrame* frame = load(resid)) _preloaded->addObject(frame);
}

void JointAnimateNode::clearResidArray(int step) {
    if (!stepInRange(step, "clearResidArray index out of range !")) return;
    // Frames already in _preloaded stay there until the next reload.
    _lists[step].clear();
}

int JointAnimateNode::getFrameCountByStep(int step) {
    if (!stepInRange(step, "getFrameCountByStep index out of range !")) return 0;
    return int(_lists[step].size());
}

void JointAnimateNode::setStepLoops(int loops, int step) {
    if (!stepInRange(step, "setStepLoops index out of range !")) return;
    _stepLoops[step] = loops;
}

int JointAnimateNode::getStepLoops(int step) {
    if (!stepInRange(step, "getStepLoops index out of range !")) return 0;
    return _stepLoops[step];
}

// Counts the frames of one whole loop. Lists of 2, 3 and 1 resids with step loops 1, 2 and 1 give
// 2 + 6 + 1 = 9; an empty list or a loop count of zero or less adds nothing.
long long JointAnimateNode::total() const {
    long long sum = 0;
    for (int i = 0; i < kSteps; ++i) {
        long long b = (long long)_stepLoops[i] * (long long)_lists[i].size();
        if (b > 0) sum += b;
    }
    return sum;
}

JointAnimateNode::Position JointAnimateNode::locate(float t) const {
    Position p;
    const long long all = total();
    if (all <= 0) {
        p.empty = true;
        return p;
    }
    // A frame count before the start (or without a delay) is the first frame.
    long long f = 0;
    if (_frameDelay > 0 && t > 0 && std::isfinite(t)) {
        double d = std::trunc(double(t) / double(_frameDelay));
        // Limited before the cast, because converting a double beyond the long long range is
        // undefined.
        f = d > 9e18 ? (long long)9e18 : (long long)d;
    }
    const long long loops = f / all;
    p.loops = loops > 0x7fffffff ? 0x7fffffff : int(loops);
    // A _loops of zero or less is over at once, as the count of finished loops starts at 0.
    if (loops >= _loops) {
        p.over = true;
        return p;
    }
    // With the 9 frames above, delay 0.5 and t 2.6, f is 5: step 0 takes 2, leaving 3, which in
    // step 1 is pass 1, index 0.
    long long a = f % all;
    for (int i = 0; i < kSteps; ++i) {
        const long long size = (long long)_lists[i].size();
        const long long b = (long long)_stepLoops[i] * size;
        // Skips the same steps that total leaves out, so the remainder must fall inside one of the
        // others.
        if (b <= 0) continue;
        if (a < b) {
            p.step = i;
            p.passes = int(a / size);
            p.index = int(a % size);
            return p;
        }
        a -= b;
    }
    return p;
}

void JointAnimateNode::calcResidByProgress(float t) {
    Position p = locate(t);
    if (p.empty) {
        // A resid reading "nil" counts as already cleared, so it is not cleared again on every
        // update.
        if (std::strcmp(getResid(), "nil") != 0) setResid(nullptr);
        return;
    }
    if (p.over) {
        stop();
        return;
    }
    const std::string& resid = _lists[p.step][size_t(p.index)];
    if (resid != getResid() || !isImageShown()) setResid(resid.c_str());
}

int JointAnimateNode::getRunningStep() {
    Position p = locate(_progressTime);
    if (p.empty) return 0;
    return p.over ? kSteps : p.step;
}

int JointAnimateNode::getRunningStepLoops() {
    Position p = locate(_progressTime);
    if (p.empty) return 0;
    return p.over ? kSteps : p.passes;
}

int JointAnimateNode::getRunningLoops() {
    Position p = locate(_progressTime);
    return p.empty ? 0 : p.loops;
}

void JointAnimateNode::setListener(int handler) { _listener->registerScriptHandler(handler); }

void JointAnimateNode::setListenerFunc(FiniteTimeAction* callFunc) { _listener->setCallFunc(callFunc); }

void JointAnimateNode::resetListener() {
    _listener->unregisterScriptHandler();
    _listener->setCallFunc(nullptr);
}

// Rebuilds the preloaded frames from the lists before the base class reloads.
void JointAnimateNode::reload() {
    _preloaded->removeAllObjects();
    for (auto& list : _lists)
        for (const std::string& r : list)
            if (SpriteFrame* frame = load(r.c_str())) _preloaded->addObject(frame);
    ElfNode::reload();
}

void JointAnimateNode::update(float dt) {
    if (_paused) return;
    _progressTime += dt;
    // Comes last because it can end in stop and the listener; nothing here touches the node
    // afterwards.
    calcResidByProgress(_progressTime);
}

} // namespace elf
