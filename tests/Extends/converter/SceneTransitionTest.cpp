/*
 * Checks how XMLFactory turns a kind number, a duration and an orientation into a transition
 * around a scene, first by calling sceneToTrans directly, then through popScene and through
 * documents built with a transition. The Director tests change the scene stack and then call
 * step(), so that the running scene is looked at only after frames have run. Whether a manifest
 * becomes a layer or a scene is a static setting of the factory, shared by the tests.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/scene/transitions/TransitionFlip.h"
#include "engine/scene/transitions/TransitionMoveIn.h"
#include "engine/scene/transitions/TransitionTiles.h"
#include "engine/scene/transitions/TransitionZoom.h"

#include <tinyxml.h>

#include <memory>
#include <typeinfo>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class SceneTransitions : public elf_testing::ElfTest {
protected:
    // The last test switches manifests to scenes, and the setting is static. Putting it back here,
    // rather than at the end of the test, also covers a test that leaves early on a failed ASSERT.
    void TearDown() override {
        XMLFactory::setManifestToLayerOrScene(true);
        ElfTest::TearDown();
    }
};

// Compares the exact class, where a dynamic_cast would also accept a subclass and so miss a kind
// mapped to a more derived transition. The null check comes first because typeid on a dereferenced
// null pointer throws.
template <class T>
bool is(Scene* s) {
    return s && typeid(*s) == typeid(T);
}

} // namespace

TEST_F(SceneTransitions, EveryKindWrapsTheSceneAndOthersGiveNull) {
    struct Case {
        int kind;
        bool (*check)(Scene*);
    } cases[] = {
        {0, is<TransitionSceneOriented>}, {1, is<TransitionRotoZoom>},   {2, is<TransitionJumpZoom>},
        {3, is<TransitionMoveInL>},       {4, is<TransitionMoveInR>},    {5, is<TransitionMoveInT>},
        {6, is<TransitionMoveInB>},       {7, is<TransitionSlideInL>},   {8, is<TransitionSlideInR>},
        {9, is<TransitionSlideInB>},      {10, is<TransitionSlideInT>},  {11, is<TransitionShrinkGrow>},
        {12, is<TransitionFlipX>},        {13, is<TransitionFlipY>},     {14, is<TransitionFlipAngular>},
        {15, is<TransitionZoomFlipX>},    {16, is<TransitionZoomFlipAngular>}, {17, is<TransitionFade>},
        {18, is<TransitionCrossFade>},    {19, is<TransitionTurnOffTiles>}, {20, is<TransitionSplitCols>},
        {21, is<TransitionSplitRows>},    {22, is<TransitionFadeTR>},    {23, is<TransitionFadeBL>},
        {24, is<TransitionFadeUp>},       {25, is<TransitionFadeDown>},
    };
    Scene* scene = Scene::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The one scene is wrapped anew for each kind, and each transition must have it as its
        // incoming scene.
        Scene* t = XMLFactory::sceneToTrans(scene, c.kind, 0.5f, 1);
        EXPECT_TRUE(c.check(t));
        auto* transition = dynamic_cast<TransitionScene*>(t);
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getInScene(), scene);
        EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);
    }
    // The table ends at 25, so 26 is the first number without a transition. The tests below use it
    // to ask for none.
    for (int kind : {26, -1, 1000}) EXPECT_EQ(XMLFactory::sceneToTrans(scene, kind, 0.5f, 0), nullptr) << kind;
    // 18 is a valid kind, so the null result here comes from the missing scene.
    EXPECT_EQ(XMLFactory::sceneToTrans(nullptr, 18, 0.5f, 0), nullptr);
}

TEST_F(SceneTransitions, OrientationsAndTheFadeColour) {
    Scene* scene = Scene::create();
    struct Case {
        int orientation;
        TransitionOrientation engine;
    } cases[] = {
        {0, kCCTransitionOrientationLeftOver},
        {1, kCCTransitionOrientationRightOver},
        {2, kCCTransitionOrientationUpOver},
        {3, kCCTransitionOrientationDownOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // These kinds give transitions that carry an orientation; the cast below would be null for
        // any that didn't.
        for (int kind : {0, 12, 13, 14, 15, 16}) {
            auto* t = dynamic_cast<TransitionSceneOriented*>(XMLFactory::sceneToTrans(scene, kind, 1, c.orientation));
            ASSERT_NE(t, nullptr) << kind;
            EXPECT_EQ(t->getOrientation(), c.engine) << kind;
        }
    }
    // Created after the loop above, so that only the call with the odd orientation is counted.
    LogCapture log;
    // 7 is outside 0 to 3: it falls back to left-over and logs one line, but a transition is still
    // made.
    auto* odd = dynamic_cast<TransitionSceneOriented*>(XMLFactory::sceneToTrans(scene, 12, 1, 7));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getOrientation(), kCCTransitionOrientationLeftOver);
    EXPECT_EQ(log.lines.size(), 1u);

    // For the fade, kind 17, the last argument is read as a colour instead. Small orientation
    // values such as 3 have nothing in the bits used for red, so they give 0.
    for (int o : {0, 3}) {
        auto* black = dynamic_cast<TransitionFade*>(XMLFactory::sceneToTrans(scene, 17, 1, o));
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(black->getColor().r, 0);
    }
    // Red comes from bits 16 to 23, here 0xC8. The lower bytes 0x12 and 0x34 are not passed on:
    // green and blue stay 0.
    auto* red = dynamic_cast<TransitionFade*>(XMLFactory::sceneToTrans(scene, 17, 1, 0x00C81234));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getColor().r, 0xC8);
    EXPECT_EQ(red->getColor().g, 0);
    EXPECT_EQ(red->getColor().b, 0);
}

TEST_F(SceneTransitions, PopSceneReturnsToThePreviousSceneThroughTheTransition) {
    Director* d = Director::getInstance();
    Scene* first = Scene::create();
    d->runWithScene(first);
    step();
    Scene* second = Scene::create(); // made after the drain, which would free it
    d->pushScene(second);
    step();
    ASSERT_EQ(d->getRunningScene(), second);

    XMLFactory::popScene(18, 0.5f, 0);
    step();
    // While it fades, the transition itself is the running scene, with the scene being returned to
    // inside it.
    auto* fade = dynamic_cast<TransitionCrossFade*>(d->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), first);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // The popped scene has left the stack already, although the fade is still under way.
    EXPECT_EQ(d->getSceneStackSize(), 1u);
    step(25); // under half a second at 1/60 s a frame: still fading
    EXPECT_EQ(d->getRunningScene(), fade);
    // Brings the frames since the fade appeared to 35, about 0.58 s, which is past the 0.5 s
    // duration, so the transition has handed over to first.
    step(10);
    EXPECT_EQ(d->getRunningScene(), first);
}

TEST_F(SceneTransitions, PopSceneWithoutATransitionAndPopToRoot) {
    Director* d = Director::getInstance();
    Scene* first = Scene::create();
    d->runWithScene(first);
    d->pushScene(Scene::create());
    d->pushScene(Scene::create());
    step();
    // With no transition for kind 26, the scene is still popped: the stack goes from three to two
    // and a plain scene runs.
    XMLFactory::popScene(26, 0.5f, 0);
    step();
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    EXPECT_FALSE(d->getRunningScene()->isTransition());
    // Goes back to the bottom scene in one call, whatever lies above it.
    XMLFactory::popToRootScene();
    step();
    EXPECT_EQ(d->getRunningScene(), first);
    EXPECT_EQ(d->getSceneStackSize(), 1u);
}

TEST_F(SceneTransitions, ASceneRootIsWrappedWhenBuiltWithATransition) {
    // Makes the manifest build a scene, as only a scene root can be wrapped in a transition.
    XMLFactory::setManifestToLayerOrScene(false);
    const std::string xml = R"(<manifest><ElfNode FullName="bg"/></manifest>)";
    // The document owns its elements, so it has to outlive the three builds below that start from
    // its root element.
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "scene.xml"));
    ASSERT_TRUE(doc);
    XMLFactory* f = XMLFactory::getInstance();
    NodeSet* set = f->createWithElement(doc->RootElement(), 18, 0.5f, 0);
    ASSERT_NE(set, nullptr);
    auto* fade = dynamic_cast<TransitionCrossFade*>(set->getRootObject());
    ASSERT_NE(fade, nullptr);
    // The transition takes the scene's place as root object, while the scene itself can still be
    // found under "#screen". The root type changes along with the root.
    EXPECT_EQ(fade->getInScene(), set->getElfScene("#screen"));
    EXPECT_STREQ(set->getRootType(), "CCTransitionScene");

    // Without a transition the root remains the scene and keeps the element's name as its type.
    NodeSet* plain = f->createWithElement(doc->RootElement(), 26, 0.5f, 0);
    EXPECT_NE(plain->getRootElfScene(), nullptr);
    EXPECT_STREQ(plain->getRootType(), "manifest");
    // A layer root is not a scene: nothing to wrap.
    XMLFactory::setManifestToLayerOrScene(true);
    NodeSet* layer = f->createWithElement(doc->RootElement(), 18, 0.5f, 0);
    EXPECT_NE(layer->getRootElfLayer(), nullptr);
}
