#include "engine/scene/transitions/TransitionFade.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/transitions/Grid.h"

namespace engine {

// Child tag of the colour layer (fade) or the layer holding the renders (cross-fade).
static const int kSceneFade = 0xFADE;

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, ccBLACK); }

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (t->initWithDuration(duration, scene, color)) return autoreleased(t);
    delete t;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, ccBLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

void TransitionFade::runTransition() {
    LayerColor* l = LayerColor::create(_color);
    _inScene->setVisible(false);
    addChild(l, 2, kSceneFade);
    l->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
        FadeIn::create(_duration / 2), CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)),
        FadeOut::create(_duration / 2), CallFunc::create(this, callfunc_selector(TransitionScene::finish))}));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (getChildByTag(kSceneFade)) removeChildByTag(kSceneFade, false);
}

// ------------------------------------------------------------------ cross-fade

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* t = new TransitionCrossFade();
    if (t->initWithDuration(duration, scene)) return autoreleased(t);
    delete t;
    return nullptr;
}

void TransitionCrossFade::draw() {
    if (!_captured) TransitionScene::draw();
}

static Sprite* spriteForRender(Texture2D* tex, const Size& win) {
    Sprite* s = Sprite::createWithTexture(tex);
    if (!s) return nullptr;
    // Frame buffer rows start at the bottom.
    s->setFlipY(true);
    const Size& cs = s->getContentSize();
    if (cs.width > 0 && cs.height > 0) s->setScale(win.width / cs.width, win.height / cs.height);
    s->setAnchorPoint(Point(0.5f, 0.5f));
    s->setPosition(Point(win.width / 2, win.height / 2));
    return s;
}

void TransitionCrossFade::runTransition() {
    Size win = Director::getInstance()->getWinSize();
    RefPtr<Texture2D> inTex(captureNode(_inScene));
    RefPtr<Texture2D> outTex(captureNode(_outScene));
    Sprite* inSprite = inTex ? spriteForRender(inTex, win) : nullptr;
    Sprite* outSprite = outTex ? spriteForRender(outTex, win) : nullptr;
    if (!inSprite || !outSprite) {
        log("TransitionCrossFade: could not render the scenes; switching without the blend");
        TransitionScene::runTransition();
        return;
    }
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    // The incoming render is the background; the outgoing one fades off it.
    inSprite->setBlendFunc(BlendFunc{GL_ONE, GL_ONE});
    inSprite->setOpacity(255);
    outSprite->setOpacity(255);
    layer->addChild(inSprite);
    layer->addChild(outSprite);
    outSprite->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
        FadeTo::create(_duration, 0), CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)),
        CallFunc::create(this, callfunc_selector(TransitionScene::finish))}));
    addChild(layer, 2, kSceneFade);
    _captured = true;
}

void TransitionCrossFade::onExit() {
    if (getChildByTag(kSceneFade)) removeChildByTag(kSceneFade, false);
    TransitionScene::onExit();
}

} // namespace engine
