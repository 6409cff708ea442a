/*
 * Lays out and draws a bar whose length varies between its two caps alone and the caps plus the
 * full middle piece. setLength either jumps to a value or records a start, a delta and an elapsed
 * time that update then plays through the interpolator; both ways lead to refresh, which turns
 * _length into a timer percentage, a content size and piece positions. Setting a picture, layout
 * mode or extend mode does not lay the bar out again, so call refresh afterwards.
 */
#include "Extends/node/BarNode.h"
#include "Extends/action/InterHelper.h"
#include "Extends/utils/ElfLoader.h"
#include "engine/scene/ProgressTimer.h"
#include <algorithm>

using namespace engine;

namespace elf {

BarNode* BarNode::create() {
    auto* bar = new BarNode();
    if (bar->init()) return autoreleased(bar);
    delete bar;
    return nullptr;
}

BarNode::BarNode() : _interpolator(&InterHelper::AcceDece) {}

BarNode::~BarNode() = default;

bool BarNode::init() {
    if (!ElfNode::init()) return false;
    _startCap = ElfNode::create();
    _middle = ElfNode::create();
    _endCap = ElfNode::create();
    if (!_startCap || !_middle || !_endCap) return false;
    _middle->setAnchorPoint(Point(0.5f, 0.5f));
    _timer = ProgressTimer::create(_middle.get());
    return _timer != nullptr;
}

void BarNode::setPiece(ElfNode* piece, const char* resid) {
    // The pieces measure the bar: their images must be there now, not later.
    ElfLoader* loader = ElfLoader::shared();
    const bool deferred = loader->getLoadEnable();
    loader->setLoadEnable(false);
    piece->setResid(resid);
    loader->setLoadEnable(deferred);
}

void BarNode::setPic0(const char* resid) { setPiece(_startCap.get(), resid); }
void BarNode::setPic1(const char* resid) {
    setPiece(_middle.get(), resid);
    _timer->setSprite(_middle.get());
}
void BarNode::setPic2(const char* resid) { setPiece(_endCap.get(), resid); }

void BarNode::setInter(const Interpolator* interpolator) {
    if (interpolator) _interpolator = interpolator;
}

// Size along the bar's axis: width for modes 0 and 1, height for 2 and 3. An unknown mode measures
// 0, which makes both length limits 0.
float BarNode::pieceLength(ElfNode* piece) const {
    const Size& s = piece->getContentSize();
    switch (_layoutMode) {
    case 0:
    case 1: return s.width;
    case 2:
    case 3: return s.height;
    default: return 0;
    }
}

float BarNode::getMinLen() { return pieceLength(_startCap.get()) + pieceLength(_endCap.get()); }

float BarNode::getMaxLen() { return getMinLen() + pieceLength(_middle.get()); }

void BarNode::setLength(float length, bool animated) {
    // With caps of 10 each and a middle of 80 the limits are 20 and 100, so a request for 150
    // becomes 100.
    const float clamped = std::min(std::max(length, getMinLen()), getMaxLen());
    // An animation already heading for the (clamped) value goes on; comparing the
    // unclamped value would restart one fed an out-of-range target every frame.
    if (animated && _animationElapsed >= 0 && clamped == _animationStart + _animationDelta) return;
    if (length == _length || clamped == _length) return;
    if (animated) {
        // Starting from the length shown now lets a new target take over mid-animation without a
        // jump.
        _animationStart = _length;
        _animationDelta = clamped - _animationStart;
        _animationElapsed = 0;
    } else {
        // A negative elapsed time means no animation is running, so a direct change cancels one
        // under way.
        _animationElapsed = -1;
        _length = clamped;
        refresh();
    }
}

void BarNode::update(float dt) {
    ElfNode::update(dt);
    if (_animationElapsed < 0) return;
    _animationElapsed += dt;
    if (_animationElapsed > _animationDuration) {
        // Past the end the target is set exactly, whatever the curve would give for a fraction
        // above 1.
        _length = _animationStart + _animationDelta;
        _animationElapsed = -1;
    } else {
        const float t = _animationDuration > 0 ? _animationElapsed / _animationDuration : 1;
        _length = _animationStart + _interpolator->getInterpolation(t) * _animationDelta;
    }
    refresh();
}

void BarNode::refresh() {
    const float minLen = getMinLen(), maxLen = getMaxLen();
    // With caps of 10, a middle of 80 and a length of 60, part is 40 and range 80, so half of the
    // middle piece shows.
    const float part = _length - minLen, range = maxLen - minLen;
    // A bar with no middle piece has nothing to show of it.
    const double fraction = range != 0 ? double(part) / double(range) : 0.0;
    const bool horizontal = _layoutMode == 0 || _layoutMode == 1;

    _timer->setContentSize(_middle->getContentSize());
    _timer->setType(ProgressTimer::kTypeBar);
    Point origin(0.5f, 0.5f), anchor(0.5f, 0.5f);
    if (_extendMode == 0) {
        origin = horizontal ? Point(0, 0.5f) : Point(0.5f, 0);
        // The anchor is the centre of the visible part, so positioning the timer centres what
        // shows and not the whole piece. At fraction 0.5 the left (or bottom) half shows and its
        // centre is at 0.25; extend mode 1 mirrors this to 0.75.
        anchor = horizontal ? Point(float(0.5 * fraction), 0.5f) : Point(0.5f, float(0.5 * fraction));
    } else if (_extendMode == 1) {
        origin = horizontal ? Point(1, 0.5f) : Point(0.5f, 1);
        anchor = horizontal ? Point(float(1 - 0.5 * fraction), 0.5f) : Point(0.5f, float(1 - 0.5 * fraction));
    }
    _timer->setMidpoint(origin);
    _timer->setAnchorPoint(anchor);
    _timer->setBarChangeRate(horizontal ? Point(1, 0) : Point(0, 1));
    _timer->setPercentage(float(fraction * 100));

    const Size& sc = _startCap->getContentSize();
    const Size& mc = _middle->getContentSize();
    const Size& ec = _endCap->getContentSize();
    if (horizontal)
        setContentSize(Size(_length, std::max({std::max(0.0f, sc.height), mc.height, ec.height})));
    else
        setContentSize(Size(std::max({sc.width, mc.width, ec.width}), _length));

    const float W = getContentSize().width, H = getContentSize().height;
    const float s = pieceLength(_startCap.get()), e = pieceLength(_endCap.get());
    // The pieces have no parent: these are positions in the bar's own frame.
    switch (_layoutMode) {
    case 0:
        _startCap->setPosition(Point(s / 2, H / 2));
        _endCap->setPosition(Point(W - e / 2, H / 2));
        // This is the midpoint of the gap between the caps, which is not W / 2 when they differ in
        // size: with W 60, s 20 and e 10 the gap runs from 20 to 50 and its midpoint is 35.
        _timer->setPosition(Point(W / 2 + (s - e) / 2, H / 2));
        break;
    case 1:
        _startCap->setPosition(Point(W - s / 2, H / 2));
        _endCap->setPosition(Point(e / 2, H / 2));
        _timer->setPosition(Point(W / 2 - (s - e) / 2, H / 2));
        break;
    case 2:
        _startCap->setPosition(Point(W / 2, s / 2));
        _endCap->setPosition(Point(W / 2, H - e / 2));
        _timer->setPosition(Point(W / 2, H / 2 + (s - e) / 2));
        break;
    case 3:
        _startCap->setPosition(Point(W / 2, H - s / 2));
        _endCap->setPosition(Point(W / 2, e / 2));
        _timer->setPosition(Point(W / 2, H / 2 - (s - e) / 2));
        break;
    default: break;
    }
}

void BarNode::setOpacity(uint8_t opacity) {
    ElfNode::setOpacity(opacity);
    // The pieces have no parent to pass opacity down to them, so the displayed value is copied to
    // each.
    const uint8_t shown = getDisplayedOpacity();
    _startCap->setOpacity(shown);
    _middle->setOpacity(shown);
    _timer->setOpacity(shown);
    _endCap->setOpacity(shown);
}

void BarNode::draw() {
    ElfNode::draw();
    // Held across the visits: a script run from a piece may drop the bar's pieces.
    RefPtr<ElfNode> start = _startCap, end = _endCap;
    RefPtr<ProgressTimer> timer = _timer;
    start->visit();
    timer->visit();
    end->visit();
}

} // namespace elf
