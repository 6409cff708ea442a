/*
 * Moves a content node inside a clipped window by a velocity that the scroll callbacks set and
 * update spends frame by frame. onScroll stores the velocity, update turns it into a screen step,
 * and onRestrict corrects the position and reports which axes it changed, so that update can damp
 * or reverse each one. visit brackets the drawing with a scissor.
 */
#include "Extends/node/MapNode.h"
#include "Extends/EventDecode/ScrollEventDecoder.h"
#include "Extends/utils/ClipHelper.h"
#include "Extends/utils/NodeHelper.h"
#include <cmath>

using namespace engine;

namespace elf {

MapNode* MapNode::create() {
    auto* map = new MapNode();
    if (map->init()) return autoreleased(map);
    delete map;
    return nullptr;
}

MapNode::MapNode() : _scrollDecoder(ScrollEventDecoder::create()) {}

MapNode::~MapNode() = default;

bool MapNode::init() {
    if (!TouchNode::init()) return false;
    setEventDecoder(_scrollDecoder.get());
    return true;
}

void MapNode::setMapContainer(Node* node) {
    _mapContainer = node;
    if (!node) _velocity = Point();
}

bool MapNode::isInSelectSize(float x, float y) { return NodeHelper::isScreenPosInNode(this, x, y); }

Point MapNode::onRestrict(Node*) {
    if (!_mapContainer) return Point();
    const Point p = _mapContainer->getPosition();
    const Size& c = _mapContainer->getContentSize();
    const Size& m = getContentSize();
    const float x = ScrollEventDecoder::adjust(p.x, c.width, m.width);
    const float y = ScrollEventDecoder::adjust(p.y, c.height, m.height);
    _mapContainer->setPosition(Point(x, y));
    // Each component is a flag, not a distance: if only x was corrected, the result is (1, 0).
    return Point(x != p.x ? 1.0f : 0.0f, y != p.y ? 1.0f : 0.0f);
}

void MapNode::onScroll(Node*, float vx, float vy) { _velocity = Point(vx, vy); }

void MapNode::onStop(Node*) {
    _velocity = Point();
    _scrollDecoder->createTime();
}

void MapNode::update(float dt) {
    TouchNode::update(dt);
    if (_velocity.x == 0 && _velocity.y == 0) return;
    RefPtr<Node> container = _mapContainer;
    if (!container) {
        _velocity = Point();
        return;
    }
    const Point s = NodeHelper::getPositionInScreen(container.get());
    const Point step = onMove(dt * 1000 * _velocity.x * _speedRate, dt * 1000 * _velocity.y * _speedRate);
    NodeHelper::setPositionInScreen(container.get(), Point(s.x + step.x, s.y + step.y));
    const Point hit = onRestrict(container.get());
    // With a slip rate of 0.95, a free axis at 1 drops to 0.95; a corrected one stops at rebound
    // rate 0 and turns to -0.475 at 0.5.
    _velocity.x = (hit.x == 0 ? _velocity.x : -_velocity.x * _reboundRate) * _slipRate;
    _velocity.y = (hit.y == 0 ? _velocity.y : -_velocity.y * _reboundRate) * _slipRate;
    if (std::fabs(_velocity.x) * 1000 < 1) _velocity.x = 0;
    if (std::fabs(_velocity.y) * 1000 < 1) _velocity.y = 0;
}

void MapNode::beforeDraw() {
    if (!_clipEnable) return;
    ClipHelper::pushScissor(this);
    // Remembers that a scissor was pushed, so afterDraw pops it even if clipping is switched off
    // while the children draw.
    _clipping = true;
}

void MapNode::afterDraw() {
    if (!_clipping) return;
    _clipping = false;
    ClipHelper::popScissor();
}

void MapNode::visit() {
    RefPtr<MapNode> keep(this);
    beforeDraw();
    TouchNode::visit();
    afterDraw();
}

MapContainerNode* MapContainerNode::create() {
    auto* node = new MapContainerNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

} // namespace elf
