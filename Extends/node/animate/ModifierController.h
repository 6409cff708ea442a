#pragma once
#include "Extends/node/animate/LoopMode.h"
#include "app/ElfFunc.h"
#include "engine/base/RefPtr.h"
#include <string>
#include <vector>

namespace elf {

class ElfNode;
class FullPropertyModifierVector;

// The tracks of one flash animation and its clock: milliseconds of progress
// become a frame position through the index range, the fps and the loop
// mode, and every track poses its target there. The controller owns its
// tracks: addFullPropertyModifierVector adopts the caller's reference.
class ModifierController : public engine::Ref {
public:
    // The caller owns it (not autoreleased): fps 20, STAY, one loop, range 0..0.
    static ModifierController* create();
    // Autoreleased, for scripts: whoever keeps it retains it.
    static ModifierController* createForScript();
    ModifierController();
    ~ModifierController() override;

    // False (and nothing kept) for null or a track already held.
    bool addFullPropertyModifierVector(FullPropertyModifierVector* track);
    const std::vector<FullPropertyModifierVector*>& getTracks() const { return _tracks; }
    // Each track drives the first node of its name in the list, or nothing.
    void scanf(std::vector<ElfNode*>* nodes);
    static ElfNode* findNodeByName(std::vector<ElfNode*>* nodes, const char* name);
    FullPropertyModifierVector* getFullPropertyModifierVectorByTarget(ElfNode* target);

    void setFPS(int fps);
    int getFPS() const { return _fps; }
    void setLoops(int loops);
    int getLoops() const { return _loops; }
    void setIndexRange(int start, int end);
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    // Stores m and makes the range 0..m.
    void setMaxF(int maxF);
    int getMaxF() const { return _maxF; }
    void setPeriod(int period) { _period = period; }
    int getPeriod() const { return _period; }
    void setLife(int life) { _life = life; }
    int getLife() const { return _life; }
    void setLoopMode(LoopMode mode) { _loopMode = mode; }
    LoopMode getLoopMode() const { return _loopMode; }
    void setSpeedRate(float rate) { _speedRate = rate; }
    float getSpeedRate() const { return _speedRate; }
    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() const { return _name.c_str(); }
    void setApplyAnchor(bool apply) { _applyAnchor = apply; }
    bool getApplyAnchor() const { return _applyAnchor; }
    void setFixedFrameEnable(bool fixed) { _fixedFrame = fixed; }
    bool getFixedFrameEnable() const { return _fixedFrame; }

    void setProgress(int ms, bool apply = true);
    int getProgress() const { return _progress; }
    static int progress2time(int progress, int period, int life, LoopMode mode);
    float progress2fp();
    // Poses every target at the current progress.
    void updateAnimate();

    void setListener(int handler);
    void resetListener();
    ElfFunc* getListener() const { return _listener.get(); }
    // Counts rounded milliseconds; fires the listener once on reaching life.
    void update(float dt);

private:
    void recompute();

    int _progress = 0;
    int _period = 1;
    int _life = 0;
    int _fps = 20;
    int _maxF = 0;
    int _startFrame = 0, _endFrame = 0;
    int _loops = 1;
    bool _applyAnchor = false;
    bool _fixedFrame = false;
    LoopMode _loopMode = STAY;
    float _speedRate = 1.0f;
    std::string _name;
    std::vector<FullPropertyModifierVector*> _tracks; // owned references
    engine::RefPtr<ElfFunc> _listener;
};

} // namespace elf
