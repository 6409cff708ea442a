/*
 * Poses nodes from key tracks as time passes. A scan pairs nodes with tracks by name and stores
 * them in _animated and _tracks, where equal indexes belong together; children added later need
 * another scan. update turns the frame time into milliseconds, moves the counter by them and hands
 * its progress to applyProperty, which blends the two keys around it. A limited run also counts
 * its own length and ends with a pause and the listener.
 */
#include "Extends/node/animate/ElfMotionNode.h"
#include "Extends/action/Interpolator.h"
#include "Extends/node/animate/ElfMotionKeyNode.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>

using namespace engine;

namespace elf {

// The index is the property number that applyProperty switches on, so both must keep the same
// order. A node named "arm" finds its rotation keys in the track "arm_Rotate".
const char* const ElfMotionNode::kSuffixes[kProperties] = {"_Position", "_Rotate", "_Scale", "_Color", "_Visible"};

namespace {

// The negated comparison also sends NaN to 0, and both limits are checked before the cast.
// Fractions are cut off: 12.9 gives 12.
int clampByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return int(v);
}

// The first descendant of that name, nearest first.
ElfNode* findDescendant(Node* root, const char* name) {
    if (!root || !name) return nullptr;
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->getChildrenCount() == 0) continue;
        for (auto& ref : *n->getChildren()) {
            auto* child = static_cast<Node*>(ref.get());
            if (auto* elf = dynamic_cast<ElfNode*>(child))
                if (std::strcmp(elf->getName(), name) == 0) return elf;
            queue.push_back(child);
        }
    }
    return nullptr;
}

} // namespace

ElfMotionNode* ElfMotionNode::create() {
    auto* node = new ElfMotionNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

ElfMotionNode::ElfMotionNode() : _counter(MotionCounter::create()), _listener(ElfFunc::create(0)) {}

ElfMotionNode::~ElfMotionNode() { clearScan(); }

// The Tracks are owned through raw pointers, so a node's user data must let go of its entry before
// that is deleted; a node outliving the scan would otherwise keep a dangling pointer.
void ElfMotionNode::clearScan() {
    for (size_t i = 0; i < _animated.size(); ++i) {
        // Another owner may have parked something of its own there since.
        if (_animated[i]->getUserData() == _tracks[i]) _animated[i]->setUserData(nullptr);
        delete _tracks[i];
    }
    _tracks.clear();
    _animated.clear();
}

void ElfMotionNode::setKeyStorage(ElfNode* storage) {
    _keyStorage = storage;
    scanNodes();
}

void ElfMotionNode::scanNodes() {
    clearScan();
    if (!_keyStorage || getChildrenCount() == 0) return;
    std::vector<RefPtr<Ref>> children = getChildren()->data();
    for (auto& ref : children) {
        auto* child = dynamic_cast<ElfNode*>(static_cast<Node*>(ref.get()));
        if (child && child != _keyStorage.get()) setNodeKeysParent(child);
    }
}

void ElfMotionNode::setNodeKeysParent(ElfNode* node) {
    // Returning here also keeps the recursion out of the storage's subtree, so tracks and keys are
    // not taken for nodes to animate.
    if (!node || !_keyStorage || node == _keyStorage.get()) return;
    const std::string name = node->getName();
    auto* tracks = new Tracks();
    int found = 0;
    if (_keyStorage->getChildrenCount() > 0) {
        for (auto& ref : *_keyStorage->getChildren()) {
            auto* track = dynamic_cast<ElfNode*>(static_cast<Node*>(ref.get()));
            if (!track) continue;
            for (int p = 0; p < kProperties; ++p) {
                if (tracks->byProperty[p] || name + kSuffixes[p] != track->getName()) continue;
                tracks->byProperty[p] = track;
                ++found;
                if (track->getChildrenCount() > 0)
                    for (auto& k : *track->getChildren())
                        if (!dynamic_cast<ElfMotionKeyNode*>(static_cast<Node*>(k.get())))
                            log("ElfMotionNode: track %s holds a child that is no key; it is skipped", track->getName());
            }
            if (found == kProperties) break;
        }
    }
    // A node already listed keeps its entry and the new Tracks are dropped, so picking up changed
    // tracks takes a full scanNodes.
    const bool known = std::any_of(_animated.begin(), _animated.end(), [&](const RefPtr<ElfNode>& n) { return n.get() == node; });
    if (found > 0 && !known) {
        _tracks.push_back(tracks);
        _animated.emplace_back(node);
        // The slot may hold what another owner parked there: leave that be.
        if (!node->getUserData()) node->setUserData(tracks);
    } else {
        delete tracks;
    }
    // The descent goes on even when this node has no tracks, since its children may have some.
    if (node->getChildrenCount() == 0) return;
    std::vector<RefPtr<Ref>> children = node->getChildren()->data();
    for (auto& ref : children)
        if (auto* child = dynamic_cast<ElfNode*>(static_cast<Node*>(ref.get()))) setNodeKeysParent(child);
}

// A track with fewer than two keys leaves the property alone, and a progress before the first key
// holds that key's values. Times are kept in long long so that doubling a span cannot overflow.
void ElfMotionNode::applyProperty(ElfNode* node, int property, ElfNode* track, int p) {
    if (!track || track->getChildrenCount() < 2) return;
    Array* children = track->getChildren();
    ElfMotionKeyNode *first = nullptr, *last = nullptr;
    int keys = 0;
    for (auto& ref : *children) {
        if (auto* k = dynamic_cast<ElfMotionKeyNode*>(static_cast<Node*>(ref.get()))) {
            if (!first) first = k;
            last = k;
            ++keys;
        }
    }
    if (keys < 2) return;
    ElfMotionKeyNode *a = first, *b = first;
    long long c = p;
    const long long t0 = first->getTime();
    if (p >= t0) {
        const long long tn = last->getTime();
        if (p > tn) {
            const long long span = tn - t0;
            switch (last->getLoopMode()) {
            case RELOOP:
                // Keys that share one time have no way to run back and forth.
                if (span <= 0) {
                    c = t0;
                    break;
                }
                // One round trip is twice the span, and its second half is mirrored at the last
                // key. With keys from 100 to 300, progress 350 gives 100 + 250 % 400 = 350, past
                // 300, so it folds back to 600 - 350 = 250.
                c = t0 + (p - t0) % (2 * span);
                if (c > tn) c = 2 * tn - c;
                break;
            case STAY: c = tn; break;
            // With the same keys, progress 350 wraps to 100 + 250 % 200 = 150.
            case LOOP: c = span <= 0 ? t0 : t0 + (p - t0) % span; break;
            default: c = p; break;
            }
        }
        ElfMotionKeyNode* previous = nullptr;
        b = nullptr;
        for (auto& ref : *children) {
            auto* k = dynamic_cast<ElfMotionKeyNode*>(static_cast<Node*>(ref.get()));
            if (!k) continue;
            // The comparison is strict: at exactly a key's time, the segment starting there is
            // chosen, not the one ending there.
            if (previous && c < k->getTime()) {
                a = previous;
                b = k;
                break;
            }
            if (!previous && c < k->getTime()) { // before the first key: not reached here
                a = b = k;
                break;
            }
            previous = k;
        }
        // STAY lands here too: c equals the last time, no key is later, and the fraction below
        // becomes 1 unless the last two keys share a time.
        if (!b) {
            // Past every key: the last two (ENDLESS extrapolates along them).
            ElfMotionKeyNode* beforeLast = nullptr;
            for (auto& ref : *children)
                if (auto* k = dynamic_cast<ElfMotionKeyNode*>(static_cast<Node*>(ref.get()))) {
                    if (k == last) break;
                    beforeLast = k;
                }
            a = beforeLast;
            b = last;
        }
    }
    float f = 0;
    const int ta = a->getTime(), tb = b->getTime();
    if (a != b && tb != ta) {
        // Keys at 100 and 300 with c at 150 give 0.25; on a linear curve, positions 10 and 50 then
        // blend to 10 * 0.75 + 50 * 0.25 = 20. Keys sharing a time skip this division by zero and
        // keep f at 0.
        f = float(c - ta) / float(tb - ta);
        if (const Interpolator* inter = a->getInterType()) f = inter->getInterpolation(f);
    }
    switch (property) {
    case 0: {
        const Point& pa = a->getPosition();
        const Point& pb = b->getPosition();
        float x = between(pa.x, pb.x, f);
        float y = between(pa.y, pb.y, f);
        node->setPosition(Point(x, y));
        break;
    }
    case 1: node->setRotation(between(a->getRotation(), b->getRotation(), f)); break;
    case 2:
        node->setScaleX(between(a->getScaleX(), b->getScaleX(), f));
        node->setScaleY(between(a->getScaleY(), b->getScaleY(), f));
        break;
    case 3: {
        const Color3B ca = a->getColor(), cb = b->getColor();
        // Overshooting curves leave 0..255: hold the edge rather than wrap.
        node->setColori(clampByte(between(ca.r, cb.r, f)), clampByte(between(ca.g, cb.g, f)),
                        clampByte(between(ca.b, cb.b, f)), clampByte(between(a->getOpacity(), b->getOpacity(), f)));
        break;
    }
    // Visibility cannot be blended, so the earlier key's value holds until the later key's time.
    // If the node is itself an ElfMotionNode, turning it visible goes through its override and
    // restarts it from 0.
    case 4: node->setVisible(c < tb ? a->isVisible() : b->isVisible()); break;
    default: break;
    }
}

void ElfMotionNode::updateNode(ElfNode* node, int progress) {
    if (!node) return;
    for (size_t i = 0; i < _animated.size(); ++i) {
        if (_animated[i].get() != node) continue;
        Tracks* tracks = _tracks[i];
        for (int p = 0; p < kProperties; ++p) applyProperty(node, p, tracks->byProperty[p].get(), progress);
        return;
    }
}

void ElfMotionNode::setProgress(int progress) {
    _counter->setProgress(progress);
    const int p = _counter->getProgress();
    for (size_t i = 0; i < _animated.size(); ++i) {
        RefPtr<ElfNode> node = _animated[i];
        for (int k = 0; k < kProperties; ++k) applyProperty(node.get(), k, _tracks[i]->byProperty[k].get(), p);
    }
}

void ElfMotionNode::setPauseMotion(bool pause) {
    // The frame after a pause change would carry the whole pause as its step.
    if (pause != _pauseMotion) _skipNextFrame = true;
    _pauseMotion = pause;
}

void ElfMotionNode::setListener(int handler) { _listener->registerScriptHandler(handler); }

void ElfMotionNode::setListenerFunc(FiniteTimeAction* callFunc) { _listener->setCallFunc(callFunc); }

void ElfMotionNode::useStorage(const char* storageName) {
    if (!storageName || !*storageName) return;
    if (ElfNode* storage = findDescendant(this, storageName)) setKeyStorage(storage);
}

void ElfMotionNode::runAnimate(int from, int to, const char* storageName) {
    useStorage(storageName);
    setProgress(from);
    _runDone = 0;
    // Computed in long long because the difference may not fit an int, then clamped. The default
    // arguments give -1, a negative limit that update neither counts towards nor matches.
    _runLimit = int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, (long long)to - from)));
    setPauseMotion(false);
}

// Unlike runAnimate this leaves the counter where it is, so the motion goes on from the current
// progress for length more milliseconds.
void ElfMotionNode::continueAnimate(int length, const char* storageName) {
    useStorage(storageName);
    _runDone = 0;
    _runLimit = length;
    setPauseMotion(false);
}

void ElfMotionNode::setVisible(bool visible) {
    if (visible && !isVisible()) {
        setProgress(0);
        setPauseMotion(false);
    }
    ElfNode::setVisible(visible);
}

void ElfMotionNode::update(float dt) {
    if (_pauseMotion) return;
    if (_skipNextFrame) {
        _skipNextFrame = false;
        return;
    }
    const float scaled = dt * _motionSpeed * 1000.0f;
    const int ms = std::isfinite(scaled) ? int(std::max(-2e9f, std::min(2e9f, scaled))) : 0;
    int step = ms;
    if (_runLimit >= 0 && _runDone < _runLimit) {
        if ((long long)_runDone + ms > _runLimit) {
            // The last step is cut to end exactly on the limit: with 90 of 100 done and a 16 ms
            // frame, only 10 are counted.
            step = _runLimit - _runDone;
            _runDone = _runLimit;
        } else {
            _runDone += ms;
        }
    }
    // Posing or the listener may run code that drops the last outside reference to this node.
    RefPtr<ElfMotionNode> keep(this);
    _counter->count(step);
    const int p = _counter->getProgress();
    for (size_t i = 0; i < _animated.size(); ++i) {
        RefPtr<ElfNode> node = _animated[i];
        for (int k = 0; k < kProperties; ++k) applyProperty(node.get(), k, _tracks[i]->byProperty[k].get(), p);
    }
    if (_runDone == _runLimit) {
        // The pause comes before the listener so that a listener calling runAnimate can start the
        // next run; pausing afterwards would stop it again.
        setPauseMotion(true);
        RefPtr<ElfFunc> listener = _listener;
        listener->execute();
    }
}

} // namespace elf
