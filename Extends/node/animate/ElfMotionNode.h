#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/node/animate/LoopMode.h"
#include "Extends/node/animate/MotionCounter.h"
#include "app/ElfFunc.h"
#include <vector>

namespace elf {

class ElfMotionKeyNode;
class Interpolator;

// Plays key frames kept as nodes: the key storage's direct children are
// tracks named after an animated node plus a property suffix, their
// ElfMotionKeyNode children the keys in time order. Each frame the counter
// advances by the scaled time step and every animated node is posed.
class ElfMotionNode : public ElfNode {
public:
    static constexpr int kProperties = 5;
    static const char* const kSuffixes[kProperties];

    static ElfMotionNode* create();
    ElfMotionNode();
    ~ElfMotionNode() override;

    static float between(float a, float b, float t) { return a * (1 - t) + b * t; }

    // The node whose children are the tracks (retained); scanned at once.
    void setKeyStorage(ElfNode* storage);
    ElfNode* getKeyStorage() const { return _keyStorage.get(); }
    void scanNodes();
    void setNodeKeysParent(ElfNode* node);
    void updateNode(ElfNode* node, int progress);

    // Poses every animated node at once.
    void setProgress(int progress);
    int getProgress() const { return _counter->getProgress(); }
    void setPauseMotion(bool pause);
    bool getPauseMotion() const { return _pauseMotion; }
    void setMotionSpeed(float speed) { _motionSpeed = speed; }
    float getMotionSpeed() const { return _motionSpeed; }
    void setListener(int handler);
    void setListenerFunc(engine::FiniteTimeAction* callFunc);
    // Runs from `from` for to - from ms, then pauses and fires the listener;
    // to < from runs without end. A storage name picks another key storage.
    void runAnimate(int from = 0, int to = -1, const char* storageName = nullptr);
    void continueAnimate(int length, const char* storageName = nullptr);

    void setInterType(const Interpolator* inter) { _counter->setInterType(inter); }
    const Interpolator* getInterType() const { return _counter->getInterType(); }
    void setLoopMode(LoopMode mode) { _counter->setLoopMode(mode); }
    LoopMode getLoopMode() const { return _counter->getLoopMode(); }
    void setLoopStart(int ms) { _counter->setLoopStart(ms); }
    int getLoopStart() const { return _counter->getLoopStart(); }
    void setLoopEnd(int ms) { _counter->setLoopEnd(ms); }
    int getLoopEnd() const { return _counter->getLoopEnd(); }
    MotionCounter* getCounter() const { return _counter.get(); }
    int getAnimatedNodeCount() const { return int(_animated.size()); }
    int getRunLimit() const { return _runLimit; }
    int getRunDone() const { return _runDone; }

    void setVisible(bool visible) override;
    void update(float dt) override;

private:
    // One animated node's tracks by property; null where it has none.
    struct Tracks {
        engine::RefPtr<ElfNode> byProperty[kProperties];
    };
    void clearScan();
    void useStorage(const char* storageName);
    void applyProperty(ElfNode* node, int property, ElfNode* track, int progress);

    engine::RefPtr<ElfNode> _keyStorage;
    engine::RefPtr<MotionCounter> _counter;
    bool _pauseMotion = false;
    // Parallel: the nodes that have a track, and their tracks (the node's
    // user data points at its entry; the tracks are read from here only).
    std::vector<Tracks*> _tracks;
    std::vector<engine::RefPtr<ElfNode>> _animated;
    float _motionSpeed = 1.0f;
    int _runLimit = -1;
    int _runDone = 0;
    engine::RefPtr<ElfFunc> _listener;
    bool _skipNextFrame = true;
};

} // namespace elf
