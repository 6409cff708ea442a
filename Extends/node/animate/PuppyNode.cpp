/*
 * Moves a node along points by a running rate, where 1 is one length of the path. setAlongPath has
 * to run after the points or the loop flag change, as it turns them into the path and its
 * stations. update then advances the rate, asks locate for the position and the point ahead,
 * reports the points passed and calls setPosition. That override compares the old and new place to
 * choose a direction state, for moves made from outside as well.
 */
#include "Extends/node/animate/PuppyNode.h"
#include "Extends/node/animate/SimpleAnimateNode.h"
#include <cmath>
#include <string>

using namespace engine;

namespace elf {

namespace {
const char* const kRight[] = {"#右边", "#右", "#right", "#you", "右边", "右", "right", "you"};
const char* const kLeft[] = {"#左边", "#左", "#left", "#zuo", "左边", "左", "left", "zuo"};
const char* const kUp[] = {"#反", "#背", "#上", "#up", "shang", "反", "背", "上", "up", "shang"};
const char* const kDown[] = {"#正", "#下", "#down", "#xia", "正", "下", "down", "xia"};
template <size_t N>
constexpr int countOf(const char* const (&)[N]) {
    return int(N);
}
} // namespace

PuppyNode* PuppyNode::create() {
    auto* n = new PuppyNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

PuppyNode::PuppyNode() : _listener(IndexListener::create()) {}

void PuppyNode::setListener(int handler) {
    if (_listener) _listener->setListener(handler);
}

void PuppyNode::setAlongPath() {
    _pathPoints.clear();
    _stations.clear();
    _distance = 0;
    if (_linePoints.size() < 2) return;
    _pathPoints = _linePoints;
    if (_loopPath) _pathPoints.push_back(_linePoints.front());
    _stations.push_back(0);
    for (size_t i = 1; i < _pathPoints.size(); ++i) {
        const float dx = _pathPoints[i].x - _pathPoints[i - 1].x, dy = _pathPoints[i].y - _pathPoints[i - 1].y;
        _stations.push_back(_stations.back() + std::sqrt(dx * dx + dy * dy));
    }
    _distance = _stations.back();
    // Written so that a NaN length is refused too.
    if (!(_distance > 0)) {
        _pathPoints.clear();
        _stations.clear();
        _distance = 0;
        return;
    }
    // Stations become fractions of the length: points (0,0), (30,0), (30,10) give 0, 0.75 and 1.
    for (size_t i = 1; i < _stations.size(); ++i) _stations[i] /= _distance;
}

int PuppyNode::locate(float x, bool wrap, Point* pos) const {
    if (_stations.size() < 2) return -1;
    if (!(x >= 0)) {
        x = 0;
    } else if (x > 1) {
        // Folds by pairs of lengths: 1.25 becomes 0.25 when wrapping and 0.75 when going back and
        // forth.
        const float y = std::fmod(x, 2.0f);
        x = y > 1 ? (wrap ? y - 1 : 2 - y) : y;
    }
    size_t i = 0;
    while (i < _stations.size() && _stations[i] < x) ++i;
    if (i == _stations.size()) return int(_stations.size()) - 1;
    if (i == 0) {
        *pos = _pathPoints[0];
        return 1;
    }
    float t = x - _stations[i - 1];
    const float d = _stations[i] - _stations[i - 1];
    if (d > 0) t /= d;
    const Point& a = _pathPoints[i - 1];
    const Point& b = _pathPoints[i];
    *pos = Point((1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y);
    return int(i);
}

void PuppyNode::report(int index) {
    RefPtr<IndexListener> keep(_listener);
    if (keep) keep->trigger(index);
}

void PuppyNode::update(float dt) {
    if (_paused || _stations.size() < 2 || !(_distance > 0)) return;
    // Handlers run in the middle of this step; the node must last until its fields are written
    // below.
    RefPtr<Node> keep(this);
    // With speed 15, length 300 and dt 2 the rate grows by 0.1. It is stored unfolded, which lets
    // the way out be told from the way back below.
    const float x = dt * _speed / _distance + _rateOnWay;
    // Before the first step nothing has been passed yet: count from the start.
    const int from = _lastIndex < 0 ? 0 : _lastIndex;
    const int count = int(_stations.size());
    Point pos = _pathPosition;
    int end;
    if (_loopPath) {
        end = locate(x, true, &pos);
        if (end > from) {
            for (int i = from; i < end; ++i) report(i);
        } else if (end < from) {
            // Up to the last real point (the closing point is the start, reported as 0).
            for (int i = from; i <= count - 2; ++i) report(i);
            // With 5 path points, from 3 and end 2, the reports are 3, 0, 1.
            for (int i = 0; i < end; ++i) report(i);
        }
    } else {
        end = locate(x, false, &pos);
        const bool wasBack = std::fmod(_rateOnWay, 2.0f) > 1;
        const bool isBack = std::fmod(x, 2.0f) > 1;
        if (!wasBack && !isBack) {
            for (int i = from; i < end; ++i) report(i);
        } else if (!wasBack && isBack) {
            // Turning at the far end: with 4 points, from 2 and end 2, the reports are 2, 3, -2.
            // On the way back end is the higher end of the segment, already passed, so it is
            // included.
            for (int i = from; i <= count - 1; ++i) report(i);
            for (int i = count - 2; i >= end; --i) report(-i);
        } else if (wasBack && isBack) {
            for (int i = from - 1; i >= end; --i) report(-i);
        } else {
            // Turning at the start reports it once, as 0, because the second loop begins at 1.
            for (int i = from - 1; i >= 0; --i) report(-i);
            for (int i = 1; i < end; ++i) report(i);
        }
    }
    // Stored after the reports, so a handler still reads the rate and index from before this step.
    _pathPosition = pos;
    setPosition(pos);
    _rateOnWay = x;
    _lastIndex = end;
}

bool PuppyNode::setDir(const char* const* names, int count) {
    if (!names || count <= 0 || getChildrenCount() == 0) return false;
    std::vector<RefPtr<Ref>> children = getChildren()->data();
    // Names outside, children inside: an earlier name wins whatever the order of the children.
    for (int k = 0; k < count; ++k) {
        if (!names[k]) continue;
        const std::string name = names[k], hashed = "#" + name;
        for (auto& ref : children) {
            auto* child = dynamic_cast<SimpleAnimateNode*>(static_cast<Node*>(ref.get()));
            if (child && (name == child->getName() || hashed == child->getName())) return setState(names[k]);
        }
    }
    return false;
}

void PuppyNode::setPosition(const Point& p) {
    // Read before the move, or the difference would be zero. A tie between the axes counts as
    // vertical, so a move of (3,3) tries the up names.
    const Point current = getPosition();
    if (_turnWithMotion && (p.x != current.x || p.y != current.y)) {
        const float dx = p.x - current.x, dy = p.y - current.y;
        if (std::fabs(dx) > std::fabs(dy)) {
            if (dx > 0) setDir(kRight, countOf(kRight));
            else setDir(kLeft, countOf(kLeft));
        } else {
            if (dy > 0) setDir(kUp, countOf(kUp));
            else setDir(kDown, countOf(kDown));
        }
    }
    ElfNode::setPosition(p);
}

void PuppyNode::onEnter() { MultiSimpleAnimateNode::onEnter(); }
void PuppyNode::onExit() { MultiSimpleAnimateNode::onExit(); }

} // namespace elf
