/*
 * Plays named animations on a node tree, one at a time, with an optional fade between them. scanf
 * walks the children, hands the list to the held controllers and builds the two-key tracks of the
 * fade, so it belongs after changes to the tree. beginPlay picks a controller, which becomes
 * _current at once or waits as _next while _transition runs from the pose on screen to its first
 * pose. update advances whichever of the two is set. Drawing goes through the ordinary visit or
 * the batch drawer, with two custom vectors for the shader.
 */
#include "Extends/node/animate/FlashMainNode.h"
#include "Extends/batch/BatchDrawer.h"
#include "Extends/node/animate/KeyFrames.h"
#include "Extends/node/animate/ModifierController.h"
#include "Extends/node/animate/ModifierVectors.h"
#include "Extends/node/animate/ShaderFiles.h"
#include "app/ScriptHandlers.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

using namespace engine;

namespace elf {

namespace {

const int kTransitionFPS = 20;

// Widened before multiplying so that long times do not overflow, then cut to whole frames: 500 ms
// at 20 fps is 10, 40 ms is 0.
int transitionFrames(int ms, int fps) { return int((long long)ms * fps / 1000); }

} // namespace

FlashMainNode* FlashMainNode::create() {
    auto* node = new FlashMainNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

FlashMainNode::FlashMainNode() : _batchDrawer(BatchDrawer::create()) {}

// _current and _next only borrow controllers; the references given up here are the one per map
// entry and the one from creating _transition.
FlashMainNode::~FlashMainNode() {
    _current = _next = nullptr;
    for (auto& entry : _animations) entry.second->release();
    if (_transition) _transition->release();
}

bool FlashMainNode::init() {
    if (!ElfNode::init()) return false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

// ---------------------------------------------------------------- binding

void FlashMainNode::getAllNodes(Node* node, std::vector<ElfNode*>* nodes) {
    // Parents are listed before their children, and a child that is no ElfNode is left out
    // together with everything below it. The root itself is not listed.
    if (!node || !nodes) return;
    Array* children = node->getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = dynamic_cast<ElfNode*>(children->objectAtIndex(i));
        if (!child) continue;
        nodes->push_back(child);
        getAllNodes(child, nodes);
    }
}

void FlashMainNode::spreadProgram(Node* node, ShaderProgram* program) {
    if (!node || !program) return;
    node->setShaderProgram(program);
    Array* children = node->getChildren();
    if (!children) return;
    // A copy: a node's program setter is free to change its own children.
    RefPtr<Array> copy(Array::createWithArray(children));
    for (unsigned int i = 0; i < copy->count(); ++i) spreadProgram(static_cast<Node*>(copy->objectAtIndex(i)), program);
}

void FlashMainNode::scanf() {
    std::vector<ElfNode*> nodes;
    getAllNodes(this, &nodes);
    for (auto& entry : _animations) entry.second->scanf(&nodes);
    if (_transitionMills > 0) createTransitionController(&nodes, true);
    spreadProgram(this, getShaderProgram());
}

void FlashMainNode::resetListener() {
    for (auto& entry : _animations) entry.second->resetListener();
}

// With recreate false an existing controller stays; with true it is replaced, since its tracks
// target the nodes of an earlier walk. Each node gets a track with two fresh keys, which
// setTransitionController fills when a fade starts.
void FlashMainNode::createTransitionController(std::vector<ElfNode*>* nodes, bool recreate) {
    if (recreate && _transition) {
        _transition->release();
        _transition = nullptr;
    }
    if (_transition || _transitionMills < 1) return;
    _transition = ModifierController::create();
    _transition->setFPS(kTransitionFPS);
    _transition->setLoopMode(STAY);
    _transition->setMaxF(transitionFrames(_transitionMills, kTransitionFPS));
    if (nodes) {
        for (ElfNode* node : *nodes) {
            if (!node) continue;
            FullPropertyModifierVector* track = FullPropertyModifierVector::create();
            track->setName(node->getName());
            track->setTarget(node);
            FullPropertyKeyFrame* from = FullPropertyKeyFrame::create();
            FullPropertyKeyFrame* to = FullPropertyKeyFrame::create();
            to->frame = 1;
            track->addKey(from);
            track->addKey(to);
            _transition->addFullPropertyModifierVector(track);
        }
    }
    // A fade under way goes on from the pose on screen with the new tracks
    // (fresh keys would pose every node at the origin, hidden).
    if (_next) {
        setTransitionController(_next);
        _transition->setProgress(_transitionElapsed, true);
    }
}

// Works in three passes whose order matters: the first keys record the pose on screen, next then
// poses the nodes at its start, and the second keys record that result. Reading the second keys
// earlier would make both ends of the fade equal. The nodes are left in next's pose, so both
// callers set the transition's progress straight afterwards.
void FlashMainNode::setTransitionController(ModifierController* next) {
    if (!next || !_transition) return;
    RefPtr<ModifierController> keepNext(next);
    RefPtr<ModifierController> keepTransition(_transition);
    std::vector<ElfNode*> nodes;
    getAllNodes(this, &nodes);

    // The second keys wait here (not in the nodes, whose user data belongs to
    // whoever else keeps something there) while next poses the nodes.
    struct Parked {
        RefPtr<ElfNode> node;
        FullPropertyKeyFrame* from;
        FullPropertyKeyFrame* to;
    };
    std::vector<Parked> parked;
    for (ElfNode* node : nodes) {
        FullPropertyModifierVector* track = _transition->getFullPropertyModifierVectorByTarget(node);
        if (!track || track->getSize() < 2) continue;
        auto* from = dynamic_cast<FullPropertyKeyFrame*>(track->getKeyByIndex(0));
        auto* to = dynamic_cast<FullPropertyKeyFrame*>(track->getKeyByIndex(1));
        if (!from || !to) continue;
        from->propertyFromNode(node);
        from->frame = 0;
        parked.push_back({node, from, to});
    }

    // Progress 0 of next's range: its first pose, even when it played before.
    next->setProgress(0, true);

    const int maxF = _transition->getMaxF();
    for (Parked& p : parked) {
        p.to->propertyFromNode(p.node.get());
        FullPropertyModifierVector* own = next->getFullPropertyModifierVectorByTarget(p.node.get());
        if (own && own->getSize() == 2) {
            auto* k0 = dynamic_cast<FullPropertyKeyFrame*>(own->getKeyByIndex(0));
            auto* k1 = dynamic_cast<FullPropertyKeyFrame*>(own->getKeyByIndex(1));
            // Hidden throughout next: fade out where it stands.
            if (k0 && k1 && !k0->visible && !k1->visible) {
                // The fade ends at the start pose with alpha 0 rather than moving to wherever next
                // keeps the hidden node.
                p.to->set(p.from);
                p.to->a = 0;
            }
        }
        p.to->frame = maxF;
        // A fade too short for one frame has no span to run through: it holds
        // the end pose until its time is up.
        if (maxF < 1) p.from->set(p.to);
    }
}

// ---------------------------------------------------------------- animations

bool FlashMainNode::holdsModifierController(ModifierController* controller) const {
    if (!controller) return false;
    if (controller == _transition) return true;
    for (auto& entry : _animations)
        if (entry.second == controller) return true;
    return false;
}

// Takes over the caller's reference without retaining: the entry is released when it is replaced
// or the player is destroyed. A false return leaves the reference with the caller. Storing the
// same controller again under its own name changes nothing and returns true.
bool FlashMainNode::addModifierController(const char* name, ModifierController* controller) {
    const std::string key = name ? name : "";
    if (!controller) {
        log("FlashMainNode %s: no animation to store as \"%s\"", getName(), key.c_str());
        return false;
    }
    auto it = _animations.find(key);
    if (it != _animations.end() && it->second == controller) return true;
    if (holdsModifierController(controller)) {
        // Stored twice it would be released twice.
        log("FlashMainNode %s: animation %s is already held by this player, not stored again as \"%s\"", getName(),
            controller->getName(), key.c_str());
        return false;
    }
    if (it == _animations.end()) {
        _animations.emplace(key, controller);
        return true;
    }
    ModifierController* old = it->second;
    // Both playing pointers must drop the old controller before it is released, or update could
    // use it after it is freed.
    if (_current == old) _current = nullptr;
    if (_next == old) {
        _next = nullptr;
        _transitionElapsed = 0;
    }
    it->second = controller;
    old->release();
    return true;
}

ModifierController* FlashMainNode::getModifierControllerByName(const char* name) const {
    auto it = _animations.find(name ? name : "");
    return it == _animations.end() ? nullptr : it->second;
}

// The name is ignored. A controller made here has no tracks, and beginPlay adds none, as it builds
// them only while _transition is null; a scanf with a fade length set replaces it.
ModifierController* FlashMainNode::getTransitionModifierControllerByName(const char*) {
    if (!_transition) {
        _transition = ModifierController::create();
        _transition->setLoopMode(STAY);
    }
    return _transition;
}

// Takes charge of scriptHandler: it is released here when no animation matches, and otherwise the
// calling play method passes it to setListener.
ModifierController* FlashMainNode::beginPlay(const char* name, int scriptHandler) {
    // Read before _current is cleared below. During a fade _current is null, so a play call then
    // starts its animation at once without a new fade, as the first play does.
    const bool fade = _current && _transitionMills > 0;
    _current = _next = nullptr;
    _transitionElapsed = 0;
    ModifierController* chosen = getModifierControllerByName(name);
    if (!chosen) {
        if (name && *name) log("FlashMainNode %s: no animation named \"%s\"", getName(), name);
        handlers::release(scriptHandler);
        return nullptr;
    }
    if (fade) {
        // A fade length set after scanf (or a player built by a script) has
        // no controller yet: make it as scanf would.
        if (!_transition) {
            std::vector<ElfNode*> nodes;
            getAllNodes(this, &nodes);
            createTransitionController(&nodes, false);
        }
        _transition->setMaxF(transitionFrames(_transitionMills, _transition->getFPS()));
        setTransitionController(chosen);
        // Back to the pose on screen until the first step of the fade.
        _transition->setProgress(0, true);
        _next = chosen;
    } else {
        _current = chosen;
    }
    return chosen;
}

void FlashMainNode::playWithCallback(const char* name, int scriptHandler) {
    ModifierController* chosen = beginPlay(name, scriptHandler);
    if (!chosen) return;
    // Restores the full range, which an earlier splay on the same controller may have narrowed.
    chosen->setIndexRange(0, chosen->getMaxF());
    chosen->setProgress(0, false);
    chosen->setListener(scriptHandler);
}

void FlashMainNode::splay(const char* name, int startFrame, int endFrame, int loops, int scriptHandler) {
    ModifierController* chosen = beginPlay(name, scriptHandler);
    if (!chosen) return;
    chosen->setIndexRange(startFrame, endFrame);
    chosen->setLoops(loops);
    if (loops > 1) chosen->setLoopMode(LOOP);
    chosen->setProgress(0, false);
    chosen->setListener(scriptHandler);
}

void FlashMainNode::update(float dt) {
    if (_paused) return;
    // A listener may drop the last outside reference to this player while update is still running.
    RefPtr<FlashMainNode> keep(this);
    if (_next) {
        // Whole milliseconds, summed in float: 16 a frame at 60 fps.
        float sum = float(_transitionElapsed) + dt * 1000.0f;
        if (!std::isfinite(sum)) sum = float(_transitionElapsed);
        sum = std::max(-1e9f, std::min(1e9f, sum));
        // The fraction is lost each frame, so a 200 ms fade at 60 fps takes 13 frames: 12 * 16 is
        // 192, 13 * 16 is 208.
        _transitionElapsed = int(sum);
        if (_transition) _transition->setProgress(_transitionElapsed, true);
        // The step that ends the fade only hands over; the new animation begins to advance on the
        // following update. A missing transition controller ends the fade at once.
        if (_transitionElapsed >= _transitionMills || !_transition) {
            _current = _next;
            _next = nullptr;
            _transitionElapsed = 0;
        }
    } else if (_current) {
        _current->update(dt);
    }
}

// ---------------------------------------------------------------- drawing

void FlashMainNode::setBatchDraw(bool batch) {
    if (!batch) {
        _batchDraw = false;
        return;
    }
    // A failed bind leaves the flag false, so visit falls back to the ordinary node drawing.
    _batchDraw = _batchDrawer->bind(this);
    if (!_batchDraw) log("Flash %s batch bind failed!", getName());
}

void FlashMainNode::visit() {
    if (_locations[0] != -1 || _locations[1] != -1) setCustomUniforms();
    if (!_batchDraw) {
        ElfNode::visit();
        return;
    }
    _batchDrawer->draw();
}

void FlashMainNode::setShaderVertFrag(const char* vertexFile, const char* fragmentFile) {
    ShaderFileProgram chosen = programForShaderFiles("FlashMainNode", vertexFile, fragmentFile);
    if (!chosen.program) return;
    spreadProgram(this, chosen.program);
    // Also for a program from the cache or the standard one: locations of an
    // earlier program mean nothing in this one.
    buildCustomUniforms();
}

// Only stores the values; they reach the shader at the next visit, if its program has that
// uniform.
void FlashMainNode::setVect(int index, float x, float y, float z, float w) {
    if (index != 0 && index != 1) {
        ENGINE_ASSERT(false, "Index Out Of Array Bounds.");
        return;
    }
    float* v = _vects[index];
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

// Looks up params0 and params1; a location of -1 marks one the program lacks, and
// setCustomUniforms skips it.
void FlashMainNode::buildCustomUniforms() {
    ShaderProgram* program = getShaderProgram();
    for (int i = 0; i < 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "params%d", i);
        _locations[i] = program ? program->getUniformLocationForName(name) : -1;
    }
}

void FlashMainNode::setCustomUniforms() {
    ShaderProgram* program = getShaderProgram();
    if (!program) return;
    // Quads queued with this program draw before its uniforms change.
    gl::beginCustomDraw();
    // OpenGL sets uniforms on the program in use, so this has to come before the uploads.
    program->use();
    for (int i = 0; i < 2; ++i)
        if (_locations[i] != -1) program->setUniformLocationWith4fv(_locations[i], _vects[i], 1);
    program->setUniformsForBuiltins();
}

} // namespace elf
