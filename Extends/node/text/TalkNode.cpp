/*
 * Builds a paragraph from text pieces, styles each from the ranges covering it, and turns taps
 * into script calls. Texts and ranges may be added in any order, since each addition rebuilds
 * _styles; pack() then makes the labels and lays them out. A touch is mapped to an index by
 * getChildByTouch(), and the same index looks up the style, so child order and piece order have to
 * agree. compress() swaps the labels for a rendered texture and keeps only their boxes for hit
 * tests.
 */
#include "Extends/node/text/TalkNode.h"
#include "Extends/EventDecode/BasicButtonEventDecoder.h"
#include "Extends/node/TouchNode.h"
#include "Extends/node/text/TextNode.h"
#include "Extends/node/render/ElfRenderTexture.h"
#include "engine/scene/Sprite.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include <algorithm>
#include <cmath>

using namespace engine;

namespace elf {

TalkNode* TalkNode::create() {
    auto* node = new TalkNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return autoreleased(node);
}

TalkNode::TalkNode() : _ranges(autoreleased(new Array())) {}

TalkNode::~TalkNode() = default;

void TalkNode::addText(const char* text) {
    if (!text) return;
    _texts.emplace_back(text);
    rebuildStyles();
}

void TalkNode::addStyleRange(StyleRange* range) {
    if (!range) return;
    _ranges->addObject(range);
    if (range->endIndex < range->beginIndex) log("StyleRange's begin must < StyleRange's end!");
    rebuildStyles();
}

// The per-piece styles: later ranges overwrite earlier ones on shared indices.
// Only indices that have a piece are filled, so a negative begin or a huge end
// costs nothing; a piece added later picks up the ranges already given.
void TalkNode::rebuildStyles() {
    // With five pieces and ranges A [0, 2) and B [1, 3), length is 3 and the styles become A, B,
    // B. Pieces 3 and 4 get no entry, and getStyleOfPiece() answers the default for them.
    int length = 0;
    for (unsigned int i = 0; i < _ranges->count(); ++i)
        length = std::max(length, static_cast<StyleRange*>(_ranges->objectAtIndex(i))->endIndex);
    length = std::min(length, static_cast<int>(_texts.size()));
    _styles.assign(std::max(0, length), StyleRange::getDefault());
    for (unsigned int i = 0; i < _ranges->count(); ++i) {
        auto* r = static_cast<StyleRange*>(_ranges->objectAtIndex(i));
        const int from = std::max(0, r->beginIndex), to = std::min(r->endIndex, length);
        for (int k = from; k < to; ++k) _styles[k] = r;
    }
}

StyleRange* TalkNode::getStyleOfPiece(int index) const {
    if (index >= 0 && index < static_cast<int>(_styles.size())) return _styles[index];
    return StyleRange::getDefault();
}

void TalkNode::pack() {
    for (size_t i = 0; i < _texts.size(); ++i) {
        // Font, size and colour are handed to the label here, so changing a range later does not
        // restyle labels already made.
        StyleRange* r = getStyleOfPiece(static_cast<int>(i));
        const char* font = r->style == 0 ? "system" : r->style == 1 ? "bold" : "italic";
        TextNode* piece = TextNode::create(_texts[i].c_str(), font, r->fontSize);
        if (!piece) continue;
        // These factors suit pixels whose colour is already multiplied by their alpha.
        piece->setBlendMode(1, 771); // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
        piece->setColorf(r->red, r->green, r->blue, r->alpha);
        addChild(piece);
    }
    layout();
}

int TalkNode::getChildByTouch(const Point& point) {
    const Point q = convertToNodeSpace(point);
    const Size& size = getContentSize();
    // The bounds are strict: a point exactly on the edge counts as outside, and a node of zero
    // size is never hit.
    if (!(q.x > 0 && q.x < size.width && q.y > 0 && q.y < size.height)) return -1;
    // Piece positions are compared with a point measured from the node's centre: in a 200 by 40
    // node, the local point (150, 30) becomes (50, 10).
    const Point c(q.x - size.width / 2, q.y - size.height / 2);
    auto hit = [&c](const Point& s, const Size& z) {
        // Each side gets half a unit of slack: a piece 60 wide at x = 20 reaches from -10.5 to
        // 50.5. Where two boxes overlap, the lower index wins, because the loops below return the
        // first hit.
        return std::fabs(s.x - c.x) <= z.width / 2 + 0.5f && std::fabs(s.y - c.y) <= z.height / 2 + 0.5f;
    };
    // Once boxes are saved they decide alone, and the live children are no longer looked at. Both
    // vectors are filled in pairs, so one index serves them both.
    if (_savedPositions) {
        for (size_t n = 0; n < _savedPositions->size(); ++n)
            if (hit((*_savedPositions)[n], (*_savedSizes)[n])) return static_cast<int>(n);
        return -2;
    }
    Array* children = getChildren();
    for (unsigned int n = 0; children && n < children->count(); ++n) {
        auto* child = static_cast<Node*>(children->objectAtIndex(n));
        if (hit(child->getPosition(), child->getContentSize())) return static_cast<int>(n);
    }
    return -2;
}

// Copies the boxes in child order before removing the children, so an index means the same piece
// before and after.
void TalkNode::saveChildrenAsBox() {
    _savedPositions.reset(new std::vector<Point>());
    _savedSizes.reset(new std::vector<Size>());
    Array* children = getChildren();
    for (unsigned int n = 0; children && n < children->count(); ++n) {
        auto* child = static_cast<Node*>(children->objectAtIndex(n));
        _savedPositions->push_back(child->getPosition());
        _savedSizes->push_back(child->getContentSize());
    }
    // The saved boxes are measured in this size: an empty re-layout must not shrink it.
    const Size size = getContentSize();
    removeAllChildrenWithCleanup(true);
    _needLayout = false;
    setContentSize(size);
}

ElfRenderTexture* TalkNode::compress() {
    const Size size = getContentSize();
    // Rounded up so that a fractional size keeps its last partial pixel: a width of 120.3 gives
    // 121.
    ElfRenderTexture* texture = ElfRenderTexture::create(static_cast<int>(std::ceil(size.width)),
                                                         static_cast<int>(std::ceil(size.height)));
    if (!texture) return nullptr;
    // Leaving the parent may drop the last other reference, and the node is still needed for
    // addChild() below.
    RefPtr<TalkNode> keep(this);
    texture->setPosition(getPosition());
    // A node joins one parent only: the texture takes the paragraph's place,
    // which the caller fills by adding the texture where the paragraph was.
    if (getParent()) removeFromParentAndCleanup(false);
    texture->addChild(this);
    setPosition(Point(0, 0));
    // The texture is refreshed once by hand instead of automatically. saveChildrenAsBox() has to
    // come after this, since it removes the labels that are to be drawn.
    texture->setAutoRefresh(false);
    texture->setNeedRefresh(true);
    texture->update(0);
    if (Sprite* sprite = texture->getSprite()) sprite->setBlendFunc(BlendFunc{1, 771}); // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    saveChildrenAsBox();
    return texture;
}

bool TalkNode::hasHandler(int piece) const {
    // The range check also takes in the -1 and -2 that getChildByTouch() returns for a miss, so
    // callers can pass its result straight in.
    return piece >= 0 && piece < static_cast<int>(_styles.size()) && _styles[piece]->getScriptHandler() != 0;
}

void TalkNode::onEnter() {
    _handler = TouchNode::registerElfDelegate(this, _priorityLevel);
    LinearLayout2D::onEnter();
}

void TalkNode::onExit() {
    TouchNode::unregisterElfDelegate(this);
    _handler = nullptr;
    _touchedPiece = -1;
    LinearLayout2D::onExit();
}

void TalkNode::visit() {
    if (TouchNode::sDynamicPriority) TouchNode::takeDynamicPriority(this, this, _priorityLevel, _handler);
    LinearLayout2D::visit();
}

bool TalkNode::elfTouchBegan(Touch* touch, Event*) {
    if (!_touchEnable || !touch) return false;
    _touchStart = touch->getLocation();
    if (NodeHelper::isRealTouchable(this, _touchStart.x, _touchStart.y)) {
        _touchedPiece = getChildByTouch(_touchStart);
        // The touch is claimed only when the piece has a handler; a touch on plain text returns
        // false.
        if (hasHandler(_touchedPiece)) return true;
        // A negative result can stay as it is, since finishTouch() treats every value below 0 as
        // no piece.
        if (_touchedPiece >= 0) _touchedPiece = -1;
    }
    return false;
}

bool TalkNode::elfTouchMoved(Touch*, Event*) { return false; }

bool TalkNode::finishTouch(Touch* touch) {
    const int piece = _touchedPiece;
    // Cleared before the checks, so every way out, early returns included, leaves no piece
    // pending.
    _touchedPiece = -1;
    if (!_touchEnable || piece < 0 || !touch) return false;
    const Point p = touch->getLocation();
    const float t = BasicButtonEventDecoder::getButtonThreshold();
    // A tap has to end near its start on both axes and on the piece where it began. With a
    // threshold of 10, a shift of 8 across and 9 up passes, while 8 across and 11 up does not.
    if (std::fabs(_touchStart.x - p.x) <= t && std::fabs(_touchStart.y - p.y) <= t &&
        NodeHelper::isRealTouchable(this, p.x, p.y) && getChildByTouch(p) == piece && hasHandler(piece)) {
        RefPtr<TalkNode> keep(this); // the handler may remove this node
        // _styles holds plain pointers, so the range gets a reference of its own for as long as
        // its script runs.
        RefPtr<StyleRange> range(_styles[piece]);
        range->executeScriptHandler(p.x, p.y);
    }
    return false;
}

bool TalkNode::elfTouchEnded(Touch* touch, Event*) { return finishTouch(touch); }

bool TalkNode::elfTouchCancelled(Touch* touch, Event*) { return finishTouch(touch); }

} // namespace elf
