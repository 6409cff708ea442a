/*
 * Steps through a list of resids in time and shows the current one as the node's image. update()
 * adds dt to the progress and passes it, with the time left over from before, to step(), which
 * turns it into whole frames, wraps the index and has setCurrentIndex() swap the image. Once the
 * progress passes a non-negative duration, stop() settles and pauses the node, then runs the
 * listener; start() rewinds it.
 */
#include "Extends/node/animate/SimpleAnimateNode.h"
#include "Extends/node/animate/ResidListReader.h"
#include "Extends/node/animate/ShaderFiles.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/Shaders.h"
#include "engine/scene/SpriteFrame.h"

#include <cmath>

using namespace engine;

namespace elf {

namespace {

// Frames a step of x seconds covers; none when the delay gives no measure.
long long framesIn(float x, float delay) {
    // The negated test also rejects a NaN delay. The quotient is limited further down because
    // converting a double beyond the range of long long is undefined.
    if (!(delay > 0) || !std::isfinite(x)) return 0;
    double k = std::trunc(double(x) / double(delay));
    if (k > 1e15) k = 1e15;
    if (k < -1e15) k = -1e15;
    return (long long)k;
}

} // namespace

SimpleAnimateNode* SimpleAnimateNode::create() {
    auto* node = new SimpleAnimateNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

SimpleAnimateNode::SimpleAnimateNode()
    : _listener(ElfFunc::create(0)), _preloaded(autoreleased(new Array())) {}

SimpleAnimateNode::~SimpleAnimateNode() = default;

const char* SimpleAnimateNode::getResidByIndex(int index) const {
    if (index < 0 || index >= int(_resids.size())) return nullptr;
    return _resids[size_t(index)].c_str();
}

void SimpleAnimateNode::setCurrentIndex(int index) {
    const int n = int(_resids.size());
    // Indices outside the list count as -1, so moving between two of them, or to the index already
    // set, leaves the image alone; the raw value is still stored.
    const int from = _currentIndex >= 0 && _currentIndex < n ? _currentIndex : -1;
    const int to = index >= 0 && index < n ? index : -1;
    if (from != to) {
        _imageShown = false;
        if (to >= 0) ElfNode::setResid(_resids[size_t(to)].c_str());
    }
    _currentIndex = index;
}

void SimpleAnimateNode::addResidToArray(const char* resid) {
    if (!ResidListReader::acceptable(resid, "SimpleAnimateNode::addResidToArray")) return;
    // The first image shows before any update.
    if (_resids.empty()) ElfNode::setResid(resid);
    _resids.emplace_back(resid);
    if (!_autoFree)
        if (SpriteFrame* frame = load(resid)) _preloaded->addObject(frame);
}

void SimpleAnimateNode::clearResidArray() {
    _resids.clear();
    _preloaded->removeAllObjects();
}

void SimpleAnimateNode::reload() {
    if (!_autoFree) {
        _preloaded->removeAllObjects();
        for (const std::string& r : _resids)
            if (SpriteFrame* frame = load(r.c_str())) _preloaded->addObject(frame);
    }
    ElfNode::reload();
}

void SimpleAnimateNode::reset() {
    setCurrentIndex(0);
    _currentIndex = 0;
    _remainProgress = 0;
    _progress = 0;
}

void SimpleAnimateNode::start() {
    setVisible(true);
    _paused = false;
    // Needed for a node that was already visible, since setVisible() rewinds only a hidden one.
    reset();
}

void SimpleAnimateNode::stop() {
    RefPtr<SimpleAnimateNode> keep(this);
    if (_stopIndex >= 0 && _stopIndex < int(_resids.size()))
        setCurrentIndex(_stopIndex);
    else
        ElfNode::setVisible(false);
    // Set before the listener runs, so that a handler calling start() is not paused again.
    _paused = true;
    RefPtr<ElfFunc> listener = _listener;
    listener->execute();
}

void SimpleAnimateNode::setProgress(float progress) {
    // With a delay of 0.25, going from 0.25 to 1.0 adds 0.75 here, three frames for the next
    // update.
    _remainProgress += progress - _progress;
    _progress = progress;
}

void SimpleAnimateNode::setListener(int handler) { _listener->registerScriptHandler(handler); }

void SimpleAnimateNode::setListenerFunc(FiniteTimeAction* callFunc) { _listener->setCallFunc(callFunc); }

void SimpleAnimateNode::setVisible(bool visible) {
    if (visible && !isVisible()) reset();
    ElfNode::setVisible(visible);
}

void SimpleAnimateNode::step(float x) {
    const long long k = framesIn(x, _frameDelay);
    // With a delay of 0.5, x = 1.25 gives k = 2 and keeps 0.25 for the next call.
    _remainProgress = _frameDelay > 0 ? float(double(x) - double(k) * double(_frameDelay)) : 0.0f;
    const long long n = (long long)_resids.size();
    if (n == 0) return;
    // A backward jump steps back; the index never falls before the list.
    long long next = ((long long)_currentIndex + k % n) % n;
    // With 4 resids, index 1 and k = -3 give -2, which becomes 2; index 3 and k = 2 wrap to 1.
    if (next < 0) next += n;
    if (int(next) != _currentIndex) setCurrentIndex(int(next));
}

void SimpleAnimateNode::update(float dt) {
    if (_paused) return;
    _progress += dt;
    if (_duration >= 0 && _progress > _duration) {
        // Time past the end is cut off: with duration 1.0, progress 0.75 and dt 0.5, this steps
        // 0.25 plus the remainder.
        step(dt - (_progress - _duration) + _remainProgress);
        stop();
        return;
    }
    step(dt + _remainProgress);
}

void SimpleAnimateNode::setTexture(Texture2D* texture) {
    ElfNode::setTexture(texture);
    if (_customProgram && getShaderProgram() != _customProgram.get()) Node::setShaderProgram(_customProgram.get());
}

void SimpleAnimateNode::setShaderVertFrag(const char* vertexFile, const char* fragmentFile) {
    ShaderFileProgram chosen = programForShaderFiles("SimpleAnimateNode", vertexFile, fragmentFile);
    if (!chosen.program) return;
    // The standard program is not held, so later texture changes are left to ElfNode alone.
    _customProgram = chosen.custom ? chosen.program : nullptr;
    Node::setShaderProgram(chosen.program);
}

} // namespace elf
