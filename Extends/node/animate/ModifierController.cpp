/*
 * Runs the clock of one animation and poses its tracks. An update turns seconds into milliseconds,
 * setProgress stores them, progress2fp makes a frame position of them and updateAnimate passes
 * that to each track. Period and life follow from the index range, fps and loops, and are worked
 * out again whenever one of these is set, which replaces values given through setPeriod or
 * setLife. Tracks move nothing until scanf, or a direct setTarget, has given them a node.
 */
#include "Extends/node/animate/ModifierController.h"
#include "Extends/node/ElfNode.h"
#include "Extends/node/animate/ModifierVectors.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using namespace engine;

namespace elf {

ModifierController* ModifierController::create() { return new ModifierController(); }

ModifierController* ModifierController::createForScript() { return autoreleased(create()); }

ModifierController::ModifierController() : _listener(ElfFunc::create(0)) {}

ModifierController::~ModifierController() {
    for (FullPropertyModifierVector* t : _tracks) t->release();
}

// On false the reference stays with the caller. Holding a track twice would release it twice in
// the destructor.
bool ModifierController::addFullPropertyModifierVector(FullPropertyModifierVector* track) {
    if (!track) return false;
    if (std::find(_tracks.begin(), _tracks.end(), track) != _tracks.end()) {
        log("ModifierController %s: a track is added only once", _name.c_str());
        return false;
    }
    _tracks.push_back(track);
    return true;
}

ElfNode* ModifierController::findNodeByName(std::vector<ElfNode*>* nodes, const char* name) {
    if (!nodes || !name) return nullptr;
    for (ElfNode* n : *nodes)
        if (n && std::strcmp(n->getName(), name) == 0) return n;
    return nullptr;
}

void ModifierController::scanf(std::vector<ElfNode*>* nodes) {
    // Binding again also unbinds: a track whose name is not in the list gets a null target.
    for (FullPropertyModifierVector* t : _tracks) t->setTarget(findNodeByName(nodes, t->getName()));
}

FullPropertyModifierVector* ModifierController::getFullPropertyModifierVectorByTarget(ElfNode* target) {
    if (!target) return nullptr;
    for (FullPropertyModifierVector* t : _tracks)
        if (t->getTarget() == target) return t;
    return nullptr;
}

// Range 0..30 at 20 fps gives a period of 30 * 1000 / 20 = 1500 ms, and 3 loops a life of 4500.
// The sums run in 64 bits and are then held to the int range. A negative loop count over a
// positive period makes life negative, which update takes as no end.
void ModifierController::recompute() {
    // Without frames per second there is no time to spread the range over.
    long long period = _fps > 0 ? (long long)(_endFrame - _startFrame) * 1000 / _fps : 0;
    long long life = period * _loops;
    _period = int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, period)));
    _life = int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, life)));
}

void ModifierController::setFPS(int fps) {
    _fps = fps;
    recompute();
}

void ModifierController::setLoops(int loops) {
    _loops = loops;
    recompute();
}

void ModifierController::setIndexRange(int start, int end) {
    _startFrame = start;
    _endFrame = end;
    recompute();
}

void ModifierController::setMaxF(int maxF) {
    _maxF = maxF;
    setIndexRange(0, maxF);
}

// Folds progress into one period. With period 1500, life 4500 and LOOP, 3200 becomes 200; every
// other mode holds at 1500. A negative life sets no upper limit.
int ModifierController::progress2time(int progress, int period, int life, LoopMode mode) {
    if (life >= 0 && progress > life) progress = life;
    if (progress <= period) return progress;
    if (mode == LOOP) return period > 0 ? progress % period : 0;
    return period;
}

float ModifierController::progress2fp() {
    const long long t = progress2time(_progress, _period, _life, _loopMode);
    // With start frame 10 and 20 fps, 750 ms gives 10 + 15 = 25.
    return float(_startFrame) + float(t * _fps) / 1000.0f;
}

void ModifierController::updateAnimate() {
    const float fp = progress2fp();
    // Index walk: a track's target may be changed by nothing here, but the
    // vector must not be iterated past a size read once.
    for (size_t i = 0; i < _tracks.size(); ++i) {
        if (_applyAnchor)
            _tracks[i]->setFpWithAnchor(fp);
        else
            _tracks[i]->setFp(fp);
    }
}

// Only a positive life caps the value. With apply false the time is stored and the targets keep
// their pose until the next updateAnimate.
void ModifierController::setProgress(int ms, bool apply) {
    _progress = ms;
    if (_life > 0) _progress = std::min(_progress, _life);
    if (apply) updateAnimate();
}

void ModifierController::setListener(int handler) { _listener->registerScriptHandler(handler); }

void ModifierController::resetListener() { _listener->unregisterScriptHandler(); }

void ModifierController::update(float dt) {
    // The listener may release this controller, so a reference is held until the update is done.
    RefPtr<ModifierController> keep(this);
    double rounded = std::round(double(_speedRate) * 1000.0 * double(dt));
    // A dt of 0.016 at speed rate 2 gives 32 ms. Infinite or NaN results count as no step, and the
    // limits keep the cast defined.
    const long long step = std::isfinite(rounded) ? (long long)std::max(-1e12, std::min(1e12, rounded)) : 0;
    auto clampInt = [](long long v) { return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); };
    bool reached = false;
    int value;
    if (_life < 0) {
        value = clampInt(_progress + step);
    } else if (_progress < _life) {
        long long v = _progress + step;
        // Set only on the update that crosses life. Later ones take the last branch, so the
        // listener does not run again unless progress goes back below life; with life 0 it does
        // not run at all.
        if (v >= _life) {
            v = _life;
            reached = true;
        }
        value = clampInt(v);
    } else {
        value = _life;
    }
    setProgress(value, true);
    // After the last pose is applied, so the listener sees it (and may drop
    // or replace this animation).
    if (reached) {
        // Keeps the function object alive while it executes, even if the listener drops the
        // controller's other owners.
        RefPtr<ElfFunc> listener = _listener;
        listener->execute();
    }
}

} // namespace elf
