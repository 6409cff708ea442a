/*
 * Runs two scene changes built from timed actions: a fade through a plain colour, and a blend
 * between still renders of both scenes. Each puts a tagged layer above the scenes and ends its
 * action sequence with hideOutShowIn and finish, which hand over to the incoming scene. On exit
 * the layer is found by its tag and removed.
 */
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/RenderTexture.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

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
    // Alpha starts at zero so that the layer is invisible until FadeIn raises it.
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

void TransitionFade::runTransition() {
    LayerColor* l = LayerColor::create(_color);
    _inScene->setVisible(false);
    addChild(l, 2, kSceneFade);
    // With a duration of 2, the colour covers the outgoing scene after 1 second, the scenes are
    // swapped while it hides them, and it clears during the next second. Swapping at any other
    // moment would show as a jump.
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

// Once the renders exist the scenes themselves are no longer drawn, and just the child layer
// shows. If capturing failed, the flag is still false and the base class draws as usual.
void TransitionCrossFade::draw() {
    if (!_captured) TransitionScene::draw();
}

// A window-sized render of `scene`, shown centred in the window.
static RenderTexture* renderOf(Scene* scene, const Size& win) {
    RenderTexture* rt = RenderTexture::create(int(win.width), int(win.height));
    if (!rt || !rt->getSprite()) return nullptr;
    rt->getSprite()->setAnchorPoint(Point(0.5f, 0.5f));
    rt->setPosition(Point(win.width / 2, win.height / 2));
    rt->setAnchorPoint(Point(0.5f, 0.5f));
    // The visit must sit between begin and end to land in the texture, which starts out
    // transparent.
    rt->beginWithClear(0, 0, 0, 0);
    scene->visit();
    rt->end();
    return rt;
}

void TransitionCrossFade::runTransition() {
    Size win = Director::getInstance()->getWinSize();
    RenderTexture* inTexture = renderOf(_inScene, win);
    RenderTexture* outTexture = renderOf(_outScene, win);
    // One missing render is enough to give up the blend; neither has been attached to anything
    // yet.
    if (!inTexture || !outTexture) {
        log("TransitionCrossFade: could not render the scenes; switching without the blend");
        TransitionScene::runTransition();
        return;
    }
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    Sprite* inSprite = inTexture->getSprite();
    Sprite* outSprite = outTexture->getSprite();
    // The incoming render is the background; the outgoing one fades off it.
    inSprite->setBlendFunc(BlendFunc{GL_ONE, GL_ONE});
    // Renders hold blended (premultiplied) colour; fading them that way keeps
    // the frame opaque.
    outSprite->setOpacityModifyRGB(true);
    // The result is out * a + in * (1 - a). With opacity at 51, a is 0.2, so a fifth of the
    // outgoing picture lies over four fifths of the incoming one, and the weights add up to one.
    outSprite->setBlendFunc(BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    inSprite->setOpacity(255);
    outSprite->setOpacity(255);
    // The order matters: the outgoing render is added last and so lies on top of the incoming one.
    layer->addChild(inTexture);
    layer->addChild(outTexture);
    outSprite->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
        FadeTo::create(_duration, 0), CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)),
        CallFunc::create(this, callfunc_selector(TransitionScene::finish))}));
    addChild(layer, 2, kSceneFade);
    // Set after the layer is in place, so that draw stops showing the live scenes just when the
    // renders replace them.
    _captured = true;
}

void TransitionCrossFade::onExit() {
    if (getChildByTag(kSceneFade)) removeChildByTag(kSceneFade, false);
    TransitionScene::onExit();
}

} // namespace engine
