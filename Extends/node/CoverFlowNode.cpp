/*
 * Slides a row of cards by one slot at a time and draws them with a mirror image. Touches go to
 * the gesture decoder, whose fling callback starts a slide just as the script calls do; update()
 * then advances the clock and blends the cards from their old slot to their new one through
 * setState(). stopAnimate() commits the index and tells the listener. update() lays cards out only
 * while a slide is running, so a card added to an idle carousel waits for the next slide or
 * setCurrentNodeIndex().
 */
#include "Extends/node/CoverFlowNode.h"
#include "Extends/action/InterHelper.h"
#include "app/OnStayIndexChangeScriptAdapter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/scene/Director.h"
#include <cmath>

using namespace engine;

namespace elf {

// Slots 1 and -1 take the first values and further ones add steps: with firstAfter 100 and
// stepAfter 40, slot 3 gives 100 + 2 * 40 = 180.
float FOS::valueAt(int i) const {
    if (i == 0) return centre;
    if (i < 0) return firstBefore + float(-i - 1) * stepBefore;
    return firstAfter + float(i - 1) * stepAfter;
}

float FOS::getValueByRate(const FOS& fos, int i, int j, float v) { return fos.valueAt(i) * (1 - v) + fos.valueAt(j) * v; }

CoverFlowNode* CoverFlowNode::create() {
    auto* n = new CoverFlowNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

CoverFlowNode::CoverFlowNode()
    : _decoder(GestureEventDecoder::create(this, this)), _slideInter(&InterHelper::Viscous),
      _bounceInter(&InterHelper::AcceDece), _listener(OnStayIndexChangeScriptAdapter::create()) {}

// A touch handler may still hold the decoder, so it must lose its pointer to this object.
CoverFlowNode::~CoverFlowNode() { _decoder->setOnFlingDelegate(nullptr); }

void CoverFlowNode::setInterType(const Interpolator* inter) { _slideInter = inter ? inter : &InterHelper::Viscous; }

void CoverFlowNode::setListener(int handler) { _listener->registerScriptHandler(handler); }

int CoverFlowNode::getCardCount() {
    // Only the cards count: a label or frame child opens no empty slot.
    int n = 0;
    if (Array* children = getChildren())
        for (auto& c : *children)
            if (dynamic_cast<Elf3DNode*>(c.get())) ++n;
    return n;
}

void CoverFlowNode::setCurrentNodeIndex(int index) {
    _currentNodeIndex = index;
    _animating = true;
    // Starting at the full time makes the next update() see t = 1, so it lays the cards out in
    // place and, for a valid index, reports at once.
    _elapsed = _animateTime;
    _step = 0;
}

void CoverFlowNode::setSubClick() {
    RefPtr<CoverFlowNode> keep(this);
    // Commits a running slide first, so the indices reported below start from the settled card.
    stopAnimate();
    _listener->onChangeStart(_currentNodeIndex, _currentNodeIndex - 1);
    _step = -1;
    _elapsed = 0;
    _animating = true;
}

void CoverFlowNode::setPlusClick() {
    RefPtr<CoverFlowNode> keep(this);
    stopAnimate();
    _listener->onChangeStart(_currentNodeIndex, _currentNodeIndex + 1);
    _step = 1;
    _elapsed = 0;
    _animating = true;
}

void CoverFlowNode::stopAnimate() {
    if (!_animating) return;
    const int count = getCardCount();
    int target = _currentNodeIndex + _step;
    if (count <= 0) {
        target = _currentNodeIndex;
    } else {
        // An interrupted bounce ends here: with 5 cards, index 4 and step 1, target 5 becomes 4.
        if (target > count - 1) target = count - 1;
        if (target < 0) target = 0;
    }
    const int from = _currentNodeIndex;
    // State is settled before the listener is called, so a handler can read the new index or start
    // another slide.
    _currentNodeIndex = target;
    _step = 0;
    _animating = false;
    RefPtr<CoverFlowNode> keep(this);
    _listener->onChangeFinished(from, target);
}

void CoverFlowNode::onFling(float totalX, float totalY, float speedX, float speedY) {
    if (_orientation == Vertical || _orientation == Vertical_B2T) {
        // Distance and speed must agree in sign, so a finger that turned back at the end does not
        // slide the cards.
        if (totalY > 50 && speedY > 80)
            setPlusClick();
        else if (totalY < -50 && speedY < -80)
            setSubClick();
    } else if (_orientation == Horizontal || _orientation == Horizontal_R2L) {
        if (totalX > 50 && speedX > 80)
            setSubClick();
        else if (totalX < -50 && speedX < -80)
            setPlusClick();
    }
}

void CoverFlowNode::update(float dt) {
    Elf3DNode::update(dt);
    if (!_animating) return;
    _elapsed += dt;
    float t = _animateTime > 0 ? _elapsed / _animateTime : 1.0f;
    // Written as a negation so that NaN ends the slide too.
    if (!(t < 1)) t = 1;
    const int count = getCardCount();
    const int target = _currentNodeIndex + _step;
    const bool refused = count <= 0 || target < 0 || target > count - 1;
    float v;
    // A refused slide feeds the curve 0 up to 0.5 and back: t = 0.25 and t = 0.75 both give 0.25,
    // so the cards lean out and return.
    if (refused)
        v = t >= 1 ? 0 : _bounceInter->getInterpolation(0.5f - std::fabs(t - 0.5f));
    else
        v = t >= 1 ? 1 : _slideInter->getInterpolation(t);
    // Laying a card out may reach script code: walk a copy of the children.
    std::vector<RefPtr<Elf3DNode>> cards;
    if (Array* children = getChildren())
        for (auto& c : *children)
            if (auto* card = dynamic_cast<Elf3DNode*>(c.get())) cards.emplace_back(card);
    int n = 0;
    for (auto& card : cards) {
        // With index 2 and step 1, card 3 has d = 1 and moves from slot 1 to slot 0.
        const int d = n - _currentNodeIndex;
        setState(card.get(), d, d - _step, v);
        ++n;
    }
    if (t >= 1) {
        if (!refused) {
            // The listener may release the carousel here, so no member is used after this call.
            stopAnimate();
        } else {
            _step = 0;
            _animating = false;
        }
    }
}

void CoverFlowNode::setState(Elf3DNode* card, int i, int j, float v) {
    if (!card) return;
    card->setPosition(Point(FOS::getValueByRate(_fosX, i, j, v), FOS::getValueByRate(_fosY, i, j, v)));
    card->setVertexZ(FOS::getValueByRate(_fosZ, i, j, v));
    const int alpha = int(FOS::getValueByRate(_fosAlpha, i, j, v) * 255.0f);
    card->setOpacity(uint8_t(alpha < 0 ? 0 : alpha % 256));
    card->setRotateX(FOS::getValueByRate(_fosRotateX, i, j, v));
    card->setRotateY(FOS::getValueByRate(_fosRotateY, i, j, v));
    card->setScale(FOS::getValueByRate(_fosScale, i, j, v));
}

bool CoverFlowNode::elfTouchBegan(Touch* touch, Event* event) {
    RefPtr<GestureEventDecoder> d = _decoder;
    return d->elfTouchBegan(touch, event);
}
bool CoverFlowNode::elfTouchMoved(Touch* touch, Event* event) {
    RefPtr<GestureEventDecoder> d = _decoder;
    return d->elfTouchMoved(touch, event);
}
bool CoverFlowNode::elfTouchEnded(Touch* touch, Event* event) {
    RefPtr<GestureEventDecoder> d = _decoder;
    RefPtr<CoverFlowNode> keep(this); // the fling's listener may remove the carousel
    return d->elfTouchEnded(touch, event);
}
bool CoverFlowNode::elfTouchCancelled(Touch* touch, Event* event) {
    RefPtr<GestureEventDecoder> d = _decoder;
    RefPtr<CoverFlowNode> keep(this);
    return d->elfTouchCancelled(touch, event);
}

void CoverFlowNode::onEnter() {
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher())
        dispatcher->addElfDelegate(this, _priorityLevel);
    Elf3DNode::onEnter();
}

void CoverFlowNode::onExit() {
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) dispatcher->removeDelegate(this);
    Elf3DNode::onExit();
}

void CoverFlowNode::visit() {
    if (_alphaMirror > 0 && isVisible()) {
        matrix::push();
        Point p;
        if (Node* parent = getParent()) p = parent->getAnchorPointInPoints();
        // The four steps flip about the height p.y + _mirrorTransY / 2: with p.y = 100 and an
        // offset of -20, y = 150 lands at 30.
        matrix::translate(p.x, p.y, 0);
        matrix::translate(0, _mirrorTransY, 0);
        matrix::scale(1, -1, 1);
        matrix::translate(-p.x, -p.y, 0);
        const uint8_t opacity = getOpacity();
        setOpacity(uint8_t(int(float(opacity) * _alphaMirror) % 256));
        Elf3DNode::visit();
        setOpacity(opacity);
        matrix::pop();
    }
    Elf3DNode::visit();
}

} // namespace elf
