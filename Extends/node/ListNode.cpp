/*
 * Scrolls a container of items behind a window the size of the list. computeRange turns both
 * lengths into the container positions allowed at rest and the wider ones allowed beyond an end;
 * dragging, coasting, aligning and the scroll bar work from it. onMove and onRestrict serve a
 * drag, onScroll starts a coast or a spring-back, and update carries the motion on, refreshes the
 * bar, steps a running alignTo and sends the reports. Scrolling needs a container, so setContainer
 * comes first.
 */
#include "Extends/node/ListNode.h"
#include "Extends/EventDecode/ScrollEventDecoder.h"
#include "Extends/action/ElfInterAction.h"
#include "Extends/action/InterHelper.h"
#include "Extends/node/LinearLayoutNode.h"
#include "Extends/node/ListScrollNode.h"
#include "Extends/utils/ClipHelper.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/actions/ActionMotion.h"
#include "engine/base/Array.h"
#include <cmath>

using namespace engine;

namespace elf {

ListNode* ListNode::create() {
    auto* list = new ListNode();
    if (list->init()) return autoreleased(list);
    delete list;
    return nullptr;
}

ListNode::ListNode()
    : _interType(&InterHelper::Viscous), _scrollDecoder(ScrollEventDecoder::create()),
      _listener(IndexListener::create()), _itemVisibleListener(IndexListener::create()) {}

// The bar points back at its list and can outlive it, and its visit reads that pointer, so the
// link is cut here.
ListNode::~ListNode() {
    if (_scrollBar) _scrollBar->setListNode(nullptr);
}

bool ListNode::init() {
    if (!TouchNode::init()) return false;
    setEventDecoder(_scrollDecoder.get());
    return true;
}

int ListNode::getOrientation() const { return _container ? _container->getOrientation() : 0; }

bool ListNode::isHorizontal() const {
    const int o = getOrientation();
    return o == 0 || o == 2;
}

Point ListNode::withAxis(const Point& p, float v) const { return isHorizontal() ? Point(v, p.y) : Point(p.x, v); }

float ListNode::containerLength() const {
    if (!_container) return 0;
    const Size& s = _container->getContentSize();
    return isHorizontal() ? s.width : s.height;
}

float ListNode::ownLength() {
    const Size& s = getContentSize();
    return isHorizontal() ? s.width : s.height;
}

// Has to measure as the container's layout does, scale included, or the edges summed in
// calcVisible and calcAlign drift from where the items sit.
float ListNode::itemLength(Node* item) const {
    const Size& s = item->getContentSize();
    const bool scaled = _container && _container->getCalcSizeWithScale();
    if (isHorizontal()) return s.width * (scaled ? std::fabs(item->getScaleX()) : 1.0f);
    return s.height * (scaled ? std::fabs(item->getScaleY()) : 1.0f);
}

void ListNode::setContainer(LinearLayoutNode* container) {
    RefPtr<LinearLayoutNode> keep(container);
    _container = container;
    // Keeps the container's length current for computeRange when items change size without marking
    // it.
    if (container) container->setAutoLayout(true);
}

void ListNode::setScrollBar(ListScrollNode* bar) {
    // Retained before the old one goes: setting the bar this list alone holds keeps it alive.
    RefPtr<ListScrollNode> keep(bar);
    if (_scrollBar && _scrollBar.get() != bar) _scrollBar->setListNode(nullptr);
    _scrollBar = bar;
    if (bar) bar->setListNode(this);
}

void ListNode::setInterType(const Interpolator* interpolator) {
    _interType = interpolator ? interpolator : &InterHelper::Linear;
}

float ListNode::getMaxOutOfBoundsValue() { return _autoOutOfBounds ? ownLength() : _outOfBounds; }

// Positions count from the window's centre. Content K 500 in a window W 200 may rest from -150 to
// 150: at 150 the left or bottom edges meet, at -150 the right or top ones. Shorter content gets a
// single position, min equal to max, chosen by the alignment: K 100 gives -50 for 0, 0 for 2 and
// 50 otherwise.
ListNode::Range ListNode::computeRange() {
    Range r;
    const float K = containerLength(), W = ownLength();
    if (K >= W) {
        r.min = W / 2 - K / 2;
        r.max = K / 2 - W / 2;
    } else {
        switch (alignment()) {
        case 0: r.min = r.max = K / 2 - W / 2; break;
        case 2: r.min = r.max = 0; break;
        default: r.min = r.max = W / 2 - K / 2; break;
        }
    }
    if (_container) {
        const Point& anchor = _container->getAnchorPoint();
        // The figures so far suit a centre anchor. An anchor of 0 shifts them by -250 for K 500,
        // giving -400 to -100.
        const float shift = ((isHorizontal() ? anchor.x : anchor.y) - 0.5f) * K;
        r.min += shift;
        r.max += shift;
    }
    const float m = getMaxOutOfBoundsValue();
    r.outerMin = r.min - m;
    r.outerMax = r.max + m;
    _scrollRange[0] = r.min;
    _scrollRange[1] = r.max;
    _outerRange[0] = r.outerMin;
    _outerRange[1] = r.outerMax;
    return r;
}

Node* ListNode::getMoveNode() { return _container.get(); }

bool ListNode::isInSelectSize(float x, float y) {
    return _container && NodeHelper::isScreenPosInNode(this, x, y) &&
           NodeHelper::isScreenPosInNode(_container.get(), x, y);
}

// Returns the step to take and moves nothing itself. Past min or max the step is scaled: with a
// range of -150 to 150 and rate 0.5, a drag of 10 at 170 gives 5. update sends its coasting steps
// through here too.
Point ListNode::onMove(float dx, float dy) {
    if (!_container) return Point();
    const Range r = computeRange();
    const float p = axisOf(_container->getPosition());
    float step = isHorizontal() ? dx : dy;
    if (p < r.outerMin || p > r.outerMax)
        step = 0;
    else if (p < r.min || p > r.max)
        step *= _overDragRate;
    return isHorizontal() ? Point(step, 0) : Point(0, step);
}

// Moves the container itself, so the returned point is zero.
Point ListNode::onRestrict(Node*) {
    if (!_container) return Point();
    const Range r = computeRange();
    const Point pos = _container->getPosition();
    const float p = axisOf(pos);
    if (p < r.outerMin)
        _container->setPosition(withAxis(pos, r.outerMin));
    else if (p > r.outerMax)
        _container->setPosition(withAxis(pos, r.outerMax));
    return Point();
}

// Needs a container, which the callers check. The tag lets onScroll, onStop and update stop this
// move before another starts.
void ListNode::springBack(float distance) {
    ActionInterval* move = MoveBy::create(_animateTime, isHorizontal() ? Point(distance, 0) : Point(0, distance));
    ElfInterAction* action = ElfInterAction::create(move, _interType);
    if (!action) return;
    action->setTag(kSpringBackTag);
    _container->runAction(action);
}

void ListNode::onScroll(Node*, float vx, float vy) {
    if (!_container) return;
    // Stopped first, or two relative moves would add up. Outside the range the content then
    // springs back without coasting: at 180 with max 150 it moves by -30.
    _container->stopActionByTag(kSpringBackTag);
    _velocity = Point();
    const Range r = computeRange();
    const float p = axisOf(_container->getPosition());
    if (p < r.min)
        springBack(r.min - p);
    else if (p > r.max)
        springBack(r.max - p);
    else
        _velocity = withAxis(Point(), isHorizontal() ? vx : vy);
}

void ListNode::onStop(Node*) {
    if (_container) _container->stopActionByTag(kSpringBackTag);
    _velocity = Point();
    _scrollDecoder->createTime();
}

void ListNode::addListItem(Node* item) {
    if (item && _container) _container->addChild(item, 0, 0);
}

void ListNode::removeListItem(Node* item) {
    if (item && _container && item->getParent() == _container.get()) _container->removeChild(item, true);
}

void ListNode::update(float dt) {
    TouchNode::update(dt);
    // Reports run scripts, which may drop this list or its container.
    RefPtr<ListNode> keep(this);
    RefPtr<LinearLayoutNode> container = _container;
    if (container && (_velocity.x != 0 || _velocity.y != 0)) {
        const Point s = NodeHelper::getPositionInScreen(container.get());
        // Velocity is per millisecond and dt in seconds: 0.5 over 0.016 s is 8 points at speed
        // rate 1. onMove drops the cross axis.
        const Point step = onMove(dt * 1000 * _velocity.x * _speedRate, dt * 1000 * _velocity.y * _speedRate);
        NodeHelper::setPositionInScreen(container.get(), Point(s.x + step.x, s.y + step.y));
        const Range r = computeRange();
        const Point pos = container->getPosition();
        const float p = axisOf(pos);
        if (p < r.outerMin) {
            _velocity = Point();
            container->setPosition(withAxis(pos, r.outerMin));
        } else if (p > r.outerMax) {
            _velocity = Point();
            container->setPosition(withAxis(pos, r.outerMax));
        } else {
            // Applied once per update whatever dt is: at the default rates 0.5 drops to 0.475
            // inside the range and to 0.375 beyond an end.
            const float k = (p >= r.min && p <= r.max) ? _slipRate : _resistanceAreaSlipRate;
            _velocity = Point(_velocity.x * k, _velocity.y * k);
        }
        if (std::fabs(_velocity.x) * 1000 < 2) _velocity.x = 0;
        if (std::fabs(_velocity.y) * 1000 < 2) _velocity.y = 0;
        if (_velocity.x == 0 && _velocity.y == 0) {
            const float q = axisOf(container->getPosition());
            if (q < r.min || q > r.max) {
                container->stopActionByTag(kSpringBackTag);
                springBack((q < r.min ? r.min : r.max) - q);
            }
        }
    }
    updateScrollBar();
    calcAlign(dt);
    if (container) {
        // Reports only beyond an end, with fractions cut: for a range of -150 to 150, position 170
        // sends 20 and -170 sends -20.
        const Range r = computeRange();
        const float p = axisOf(container->getPosition());
        if (p > r.max)
            _listener->trigger(int(p - r.max));
        else if (p < r.min)
            _listener->trigger(int(p - r.min));
    }
    calcVisible();
}

void ListNode::calcVisible() {
    RefPtr<LinearLayoutNode> container = _container;
    if (!container || container->getChildrenCount() == 0) return;
    RefPtr<IndexListener> listener = _itemVisibleListener;
    // A listener may change the items: walk a copy. A nested walk (a listener
    // that calls calcVisible) gets its own; the steady frame reuses one.
    RefPtr<Array> items = _walk && _walk->retainCount() == 1 ? _walk : RefPtr<Array>(autoreleased(new Array()));
    _walk = items;
    items->removeAllObjects();
    items->addObjectsFromArray(container->getChildren());
    const float K = containerLength(), W = ownLength();
    if (K <= W) {
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<Node*>(items->objectAtIndex(i));
            if (_autoVisible) item->setVisible(true);
            listener->trigger(int(i));
        }
        items->removeAllObjects();
        return;
    }
    const Range r = computeRange();
    const float p = axisOf(container->getPosition());
    // The window in coordinates centred on the content; the middle of the range cancels the anchor
    // shift. With K 500, W 200 and the container at 150 it spans -250 to -50.
    const float lo = (r.min + r.max) / 2 - p - W / 2, hi = lo + W;
    const int o = getOrientation();
    const float s = (isHorizontal() ? o == 0 : o == 3) ? -1.0f : 1.0f;
    float edge = s * K / 2;
    for (unsigned int i = 0; i < items->count(); ++i) {
        auto* item = static_cast<Node*>(items->objectAtIndex(i));
        const float next = edge - s * itemLength(item);
        const float a = std::min(edge, next), b = std::max(edge, next);
        edge = next;
        // Touching edges count as visible. In that window five items of 100 at orientation 0
        // report 0, 1, 2, -4 and -5, since a hidden index i is sent as ~i.
        const bool visible = b >= lo && a <= hi;
        if (_autoVisible) item->setVisible(visible);
        listener->trigger(visible ? int(i) : ~int(i));
    }
    items->removeAllObjects();
}

void ListNode::layout() {
    if (!_container) return;
    // Comes first because the range depends on the container's new size.
    _container->layout();
    const Range r = computeRange();
    const float target = alignment() == 0 ? r.max : alignment() == 1 ? r.min : (r.min + r.max) / 2;
    _container->setPosition(withAxis(_container->getPosition(), target));
    updateScrollBar();
}

// The index is clamped, so 9 among 5 items aims at the last. The interpolator is kept as a plain
// pointer and must live until the move ends; null means linear.
void ListNode::alignTo(int index, float duration, const Interpolator* interpolator) {
    if (!_container || _container->getChildrenCount() == 0) return;
    const int count = int(_container->getChildrenCount());
    _alignIndex = index < 0 ? 0 : index >= count ? count - 1 : index;
    _alignElapsed = 0;
    _alignDuration = duration;
    _alignInterpolator = interpolator;
    _alignStart = _container->getPosition();
    if (duration <= 0) calcAlign(0.0001f);
}

void ListNode::calcAlign(float dt) {
    if (_alignIndex < 0) return;
    if (!_container || unsigned(_alignIndex) >= _container->getChildrenCount()) {
        _alignIndex = -1;
        return;
    }
    const int index = _alignIndex;
    _alignElapsed += dt;
    float t;
    if (_alignElapsed >= _alignDuration || _alignDuration <= 0) {
        _alignIndex = -1;
        t = 1;
    } else {
        t = _alignElapsed / _alignDuration;
        if (_alignInterpolator) t = _alignInterpolator->getInterpolation(t);
    }
    const Range r = computeRange();
    const float K = containerLength();
    float start = 0, end = 0;
    Array* children = _container->getChildren();
    for (int i = 0; i <= index; ++i) {
        const float len = itemLength(static_cast<Node*>(children->objectAtIndex(unsigned(i))));
        if (i == index) {
            end = start + len;
        } else {
            start += len;
        }
    }
    const int o = getOrientation();
    // These orientations fill from the right or top, so the item's span is flipped to count from
    // the left or bottom. With K 500 and items of 100, item 1 goes from 100..200 to 300..400.
    if (isHorizontal() ? o == 2 : o == 1) {
        const float s0 = start;
        start = K - end;
        end = K - s0;
    }
    float target;
    // For a span of 100..200, K 500 and a range of -150 to 150, alignment 1 gives 350 - 200 = 150,
    // alignment 0 gives 150 - 100 = 50, and the rest give 250 - 150 = 100.
    switch (alignment()) {
    case 1: target = (r.min + K) - end; break;
    case 0: target = r.max - start; break;
    default: target = ((r.min + r.max) / 2 + K / 2) - (start + end) / 2; break;
    }
    const Point current = _container->getPosition();
    // Put at the target only so that onRestrict can clamp it; the clamped spot T is then blended
    // with the start by t.
    _container->setPosition(withAxis(current, target));
    // Only outOfBounds may be exceeded while aligning.
    const bool autoOut = _autoOutOfBounds;
    _autoOutOfBounds = false;
    onRestrict(_container.get());
    _autoOutOfBounds = autoOut;
    const Point T = _container->getPosition();
    _container->setPosition(Point(_alignStart.x * (1 - t) + T.x * t, _alignStart.y * (1 - t) + T.y * t));
}

void ListNode::updateScrollBar() {
    if (!_scrollBar || !_container) return;
    RefPtr<ListScrollNode> bar = _scrollBar;
    const bool hasItems = _container->getChildrenCount() > 0;
    const float K = containerLength(), W = ownLength();
    // The bar shows only while there is something to scroll.
    bar->setVisible(hasItems && K > W);
    if (!hasItems) return;
    const Point F = bar->getFirstPoint(), L = bar->getLastPoint();
    const bool horizontal = isHorizontal();
    const float f = horizontal ? F.x : F.y, l = horizontal ? L.x : L.y;
    const float D = std::fabs(l - f);
    const float across = horizontal ? (F.y + L.y) / 2 : (F.x + L.x) / 2;
    const Range r = computeRange();
    if (K >= W && r.max > r.min) {
        const float p = axisOf(_container->getPosition());
        // At 1 the low end of the content is in view, at 0 the high end. Past an end the bar
        // shrinks: with W 200, K 500 and a track of 100 it is 40 long, but at position 300 the
        // ratio is 1.5 and the length about 26.7.
        float ratio = (p - r.min) / (r.max - r.min);
        float B = W / K * D;
        if (ratio > 1) {
            B /= ratio;
            ratio = 1;
        } else if (ratio < 0) {
            B /= (1 - ratio);
            ratio = 0;
        }
        // Ratio 1 sits at the smaller coordinate, whichever of the two points is first.
        const float centre = f <= l ? (l - B / 2) * (1 - ratio) + (f + B / 2) * ratio
                                    : (f - B / 2) * (1 - ratio) + (l + B / 2) * ratio;
        bar->setPosition(horizontal ? Point(centre, across) : Point(across, centre));
        bar->setLength(B, false);
    } else {
        // Content that fits the window exactly scrolls nowhere: a full bar, as for shorter content.
        bar->setPosition(Point((F.x + L.x) / 2, (F.y + L.y) / 2));
        bar->setLength(D, false);
    }
}

void ListNode::onEnter() {
    TouchNode::onEnter();
    // Settles the items' visibility on entry, ahead of the next update.
    calcVisible();
}

void ListNode::beforeDraw() {
    if (!_clipEnable) return;
    ClipHelper::pushScissor(this);
    // Records the push, so afterDraw pops only what was pushed even if clipping is switched off
    // while drawing. The bar's visit reads it too.
    _clipping = true;
}

void ListNode::afterDraw() {
    if (!_clipping) return;
    _clipping = false;
    ClipHelper::popScissor();
}

void ListNode::visit() {
    RefPtr<ListNode> keep(this);
    beforeDraw();
    TouchNode::visit();
    afterDraw();
}

} // namespace elf
