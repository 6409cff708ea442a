/*
 * Runs scene transitions through the Director one frame at a time and checks the order of the
 * scene hooks, the lifetime of both scenes and the pixels drawn. RecordingScene writes its hooks
 * to the fixture's log and clears a flag when it is destroyed; scene A is red and scene B blue, so
 * a pixel shows which one covers it. TransitionDrawingTest adds a running scene A and comparison
 * with stored images. The last tests follow the window textures that Grabber lends to grid
 * effects, through reuse, purges and size changes.
 */
#include "GLFixture.h"
#include "Golden.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/scene/transitions/TransitionFlip.h"
#include "engine/scene/transitions/TransitionMoveIn.h"
#include "engine/scene/transitions/TransitionScene.h"
#include "engine/scene/transitions/TransitionTiles.h"
#include "engine/scene/transitions/TransitionZoom.h"
#include "engine/scene/transitions/Grid.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/view/GLView.h"
#include <set>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Colour channels within a tolerance; the frame buffer's alpha is not compared.
::testing::AssertionResult looksLike(uint32_t p, int r, int g, int b, int tolerance = 3) {
    // The pixel holds red in its top byte, then green, then blue: 0xC8000000 reads as (200, 0, 0).
    // The low byte is not looked at.
    int pr = int(p >> 24), pg = int(p >> 16 & 0xff), pb = int(p >> 8 & 0xff);
    if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << pr << "," << pg << "," << pb << ") is not (" << r << "," << g
                                         << "," << b << ")";
}

// A scene that logs its hooks and its death; a full-window colour with a
// square "sprite" so drawings of it are easy to tell apart.
class RecordingScene : public Scene {
public:
    // The scene is returned autoreleased, so the caller owns no reference. Whoever needs it must
    // retain it, as the director does once it is given the scene.
    static RecordingScene* create(const std::string& name, Log* log, bool* alive, Color3B bg, Color3B fg, float fgX) {
        auto* s = new RecordingScene(name, log, alive);
        s->init();
        s->addChild(LayerColor::create(Color4B(bg.r, bg.g, bg.b, 255)));
        Sprite* square = Sprite::createWithTexture(Sprite::whiteTexture());
        square->setTextureRect(Rect(0, 0, 80, 80));
        square->setColor(fg);
        square->setPosition(Point(fgX, 160));
        s->addChild(square, 1);
        return autoreleased(s);
    }
    ~RecordingScene() override { *_alive = false; }
    void onEnter() override {
        // Each hook is noted before the base class runs, so the log shows the order in which the
        // hooks were called, whatever the base call sets off.
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterFinished");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStarted");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

private:
    RecordingScene(std::string name, Log* log, bool* alive) : _name(std::move(name)), _log(log), _alive(alive) {
        *_alive = true;
    }
    void note(const char* what) { _log->push_back(_name + ":" + what); }
    std::string _name;
    // The log and the flag belong to the fixture and must outlive the scene, whose destructor
    // still writes through _alive. That is also why a test can ask about a scene that is gone.
    Log* _log;
    bool* _alive;
};

using Maker = std::function<TransitionScene*(float, Scene*)>;
// The name labels failures in the trace. The maker takes the duration and the incoming scene,
// which gives the different create() signatures one shape.
struct Kind {
    const char* name;
    Maker make;
};

// Every kind the layout factory can ask for, with both orientations where it matters.
const std::vector<Kind>& allKinds() {
    static const std::vector<Kind> kinds = {
        {"plain oriented", [](float d, Scene* s) { return TransitionSceneOriented::create(d, s, kCCTransitionOrientationLeftOver); }},
        {"rotate zoom", [](float d, Scene* s) { return TransitionRotoZoom::create(d, s); }},
        {"jump zoom", [](float d, Scene* s) { return TransitionJumpZoom::create(d, s); }},
        {"move in L", [](float d, Scene* s) { return TransitionMoveInL::create(d, s); }},
        {"move in R", [](float d, Scene* s) { return TransitionMoveInR::create(d, s); }},
        {"move in T", [](float d, Scene* s) { return TransitionMoveInT::create(d, s); }},
        {"move in B", [](float d, Scene* s) { return TransitionMoveInB::create(d, s); }},
        {"slide in L", [](float d, Scene* s) { return TransitionSlideInL::create(d, s); }},
        {"slide in R", [](float d, Scene* s) { return TransitionSlideInR::create(d, s); }},
        {"slide in B", [](float d, Scene* s) { return TransitionSlideInB::create(d, s); }},
        {"slide in T", [](float d, Scene* s) { return TransitionSlideInT::create(d, s); }},
        {"shrink grow", [](float d, Scene* s) { return TransitionShrinkGrow::create(d, s); }},
        {"flip x left", [](float d, Scene* s) { return TransitionFlipX::create(d, s, kCCTransitionOrientationLeftOver); }},
        {"flip x right", [](float d, Scene* s) { return TransitionFlipX::create(d, s, kCCTransitionOrientationRightOver); }},
        {"flip y up", [](float d, Scene* s) { return TransitionFlipY::create(d, s, kCCTransitionOrientationUpOver); }},
        {"flip y down", [](float d, Scene* s) { return TransitionFlipY::create(d, s, kCCTransitionOrientationDownOver); }},
        {"flip angular", [](float d, Scene* s) { return TransitionFlipAngular::create(d, s, kCCTransitionOrientationRightOver); }},
        {"zoom flip x", [](float d, Scene* s) { return TransitionZoomFlipX::create(d, s, kCCTransitionOrientationLeftOver); }},
        {"zoom flip y", [](float d, Scene* s) { return TransitionZoomFlipY::create(d, s, kCCTransitionOrientationDownOver); }},
        {"zoom flip angular", [](float d, Scene* s) { return TransitionZoomFlipAngular::create(d, s, kCCTransitionOrientationRightOver); }},
        {"fade black", [](float d, Scene* s) { return TransitionFade::create(d, s); }},
        {"fade red", [](float d, Scene* s) { return TransitionFade::create(d, s, Color3B(255, 0, 0)); }},
        {"cross fade", [](float d, Scene* s) { return TransitionCrossFade::create(d, s); }},
        {"turn off tiles", [](float d, Scene* s) { return TransitionTurnOffTiles::create(d, s); }},
        {"split cols", [](float d, Scene* s) { return TransitionSplitCols::create(d, s); }},
        {"split rows", [](float d, Scene* s) { return TransitionSplitRows::create(d, s); }},
        {"fade TR", [](float d, Scene* s) { return TransitionFadeTR::create(d, s); }},
        {"fade BL", [](float d, Scene* s) { return TransitionFadeBL::create(d, s); }},
        {"fade up", [](float d, Scene* s) { return TransitionFadeUp::create(d, s); }},
        {"fade down", [](float d, Scene* s) { return TransitionFadeDown::create(d, s); }},
    };
    return kinds;
}

class TransitionTest : public testing_support::GLTest {
protected:
    // A running transition switches touch dispatching off. The dispatcher is reached through the
    // shared Director, so it is switched on again here for the next test, even when this one
    // stopped halfway.
    void TearDown() override {
        Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
        GLTest::TearDown();
    }
    // Each call makes a new scene, but all A scenes share one flag, and the death of any of them
    // clears it. Read aliveA only when it is clear which A is meant.
    RecordingScene* sceneA() { return RecordingScene::create("A", &log, &aliveA, Color3B(200, 0, 0), Color3B(255, 255, 255), 120); }
    RecordingScene* sceneB() { return RecordingScene::create("B", &log, &aliveB, Color3B(0, 0, 200), Color3B(255, 255, 0), 360); }
    Director* director() { return Director::getInstance(); }
    bool dispatching() { return director()->getTouchDispatcher()->isDispatchEvents(); }
    // Steps until the given scene runs (at most `limit` frames); returns the frames taken.
    int runUntil(Scene* s, int limit) {
        // The scene is compared after each step, so 1 means that the first step already made the
        // switch. The result -1 means the limit was used up.
        for (int i = 1; i <= limit; ++i) {
            step(1);
            if (director()->getRunningScene() == s) return i;
        }
        return -1;
    }
    Log log;
    bool aliveA = false, aliveB = false;
};

TEST_F(TransitionTest, EveryKindRunsToTheEndWithTheHooksInOrder) {
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        // Scenes of the previous kind must leave before the log is cleared, or their exit hooks
        // would be counted for this one.
        director()->purge();
        log.clear();
        director()->runWithScene(sceneA());
        step(2);
        RecordingScene* b = sceneB();
        TransitionScene* t = k.make(0.5f, b);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->isTransition());
        director()->replaceScene(t);
        // The director makes the switch during the next step, not inside replaceScene(). Clearing
        // the log here drops what A noted on entering but loses nothing of the transition.
        log.clear();
        step(1);
        // From this point both scenes are live: B has entered, and A has been told that its exit
        // has begun but has not left yet.
        EXPECT_EQ(log, (Log{"B:enter", "A:exitStarted"}));
        EXPECT_FALSE(dispatching());
        // The count starts after one step of the transition has already gone by. Half a second is
        // 30 frames, so 29 is the least that can remain.
        int frames = runUntil(b, 90);
        ASSERT_GT(frames, 0) << "never finished";
        // 0.5 s at 60 frames a second, plus the frames the switch takes.
        EXPECT_GE(frames, 29);
        EXPECT_LE(frames, 34);
        EXPECT_TRUE(dispatching());
        // B finishes entering before A exits. A is also cleaned up, because it was replaced and
        // will not come back.
        EXPECT_EQ(log, (Log{"B:enter", "A:exitStarted", "B:enterFinished", "A:exit", "A:cleanup"}));
        // Two more frames let the last references to A go before its flag is read.
        step(2);
        EXPECT_FALSE(aliveA) << "outgoing scene not freed";
        EXPECT_TRUE(aliveB);
        // The kinds move, scale or hide the incoming scene while they run. Afterwards it has to be
        // back in its resting state, or it would stay displaced as the running scene.
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->getPosition(), Point(0, 0));
        EXPECT_EQ(b->getScale(), 1.0f);
        EXPECT_EQ(director()->getSceneStackSize(), 1u);
    }
}

TEST_F(TransitionTest, PushAndPopWithTransitions) {
    RecordingScene* a = sceneA();
    director()->runWithScene(a);
    step(2);
    RecordingScene* b = sceneB();
    director()->pushScene(TransitionFade::create(0.25f, b));
    log.clear();
    ASSERT_GT(runUntil(b, 40), 0);
    // There is no cleanup of A in this list, unlike after a replacement: a pushed-over scene exits
    // but keeps its state for the way back.
    EXPECT_EQ(log, (Log{"B:enter", "A:exitStarted", "B:enterFinished", "A:exit"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    step(2);
    EXPECT_TRUE(aliveA); // still on the stack, not cleaned up

    // Pop back with a transition: pop, then replace what is under it by a
    // transition to it.
    log.clear();
    director()->popScene();
    // The plain pointer a is still valid because the stack has kept the scene; the aliveA check
    // above confirms it. No step runs between the pop and the replacement, so both take effect
    // together.
    director()->replaceScene(TransitionCrossFade::create(0.25f, a));
    ASSERT_GT(runUntil(a, 40), 0);
    // A enters once, through the transition, and B still acts as the outgoing scene although it
    // was popped. This time the outgoing scene is cleaned up, since nothing on the stack refers to
    // it.
    EXPECT_EQ(log, (Log{"A:enter", "B:exitStarted", "A:enterFinished", "B:exit", "B:cleanup"}));
    step(2);
    EXPECT_FALSE(aliveB);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(TransitionTest, TransitionWithNothingRunningStartsFromAnEmptyScene) {
    RecordingScene* b = sceneB();
    director()->runWithScene(TransitionSlideInL::create(0.25f, b));
    ASSERT_GT(runUntil(b, 40), 0);
    // Only B appears in the log: the empty scene on the outgoing side is not a RecordingScene and
    // notes nothing.
    EXPECT_EQ(log, (Log{"B:enter", "B:enterFinished"}));
}

TEST_F(TransitionTest, CutShortTransitionLeavesBothScenes) {
    director()->runWithScene(sceneA());
    step(2);
    director()->replaceScene(TransitionMoveInL::create(1, sceneB()));
    // Ten frames into a one-second transition, both scenes have entered and neither has left.
    step(10);
    log.clear();
    director()->purge();
    EXPECT_TRUE(dispatching());
    // References waiting in the autorelease pool would keep the scenes alive, so the pool is
    // emptied before the flags are read.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_FALSE(aliveA);
    EXPECT_FALSE(aliveB);
    // B leaves without ever having finished its entry, yet it still gets both exit hooks. A was
    // told of its exit before the log was cleared, so just its exit and cleanup remain.
    EXPECT_EQ(log, (Log{"B:exitStarted", "B:exit", "A:exit", "A:cleanup", "B:cleanup"}));
}

TEST_F(TransitionTest, BadScenesGiveNoTransition) {
    // The counter may already stand above zero, so the test looks at its growth and not at its
    // value.
    int asserts = assertFailureCount();
    EXPECT_EQ(TransitionFade::create(1, nullptr), nullptr);
    EXPECT_EQ(TransitionSplitCols::create(1, nullptr), nullptr);
    RecordingScene* a = sceneA();
    director()->runWithScene(a);
    step(1);
    // The running scene cannot be the target, because it would be the outgoing and the incoming
    // scene at once.
    EXPECT_EQ(TransitionMoveInL::create(1, a), nullptr);
    EXPECT_GT(assertFailureCount(), asserts);
}

TEST_F(TransitionTest, FadeThroughAColourIsThatColourAtItsMiddle) {
    director()->runWithScene(sceneA());
    step(2);
    director()->replaceScene(TransitionFade::create(1, sceneB(), Color3B(0, 255, 0)));
    // One step makes the switch, and 30 of the 60 frames bring the fade to its middle. The second
    // sample lies where B has its yellow square, so green there shows that no part of the scene
    // comes through yet.
    step(1 + 30);
    EXPECT_TRUE(looksLike(pixelAt(10, 10), 0, 255, 0));
    EXPECT_TRUE(looksLike(pixelAt(360, 160), 0, 255, 0));
    step(15); // a quarter from the end: the incoming scene shows through
    // The second half of the fade is itself half done, so the two colours mix equally: 255 / 2 =
    // 127 of green and 200 / 2 = 100 of blue. The colours change quickly from frame to frame,
    // hence the wider tolerance.
    EXPECT_TRUE(looksLike(pixelAt(10, 10), 0, 127, 100, 8)); // green giving way to blue
}

// ------------------------------------------------------------------ drawings

class TransitionDrawingTest : public TransitionTest {
protected:
    // Starts a one-second transition from A to B and stops `frames` steps in.
    void showAt(TransitionScene* t, int frames) {
        ASSERT_TRUE(t);
        director()->replaceScene(t);
        // The extra step is the one in which the director switches to the transition, so that
        // frames counts progress alone: 30 is the middle of one second.
        step(1 + frames);
    }
    // Scene A has to be running before showAt() is called, since the transition takes the running
    // scene as its outgoing one.
    void SetUp() override {
        TransitionTest::SetUp();
        director()->runWithScene(sceneA());
        step(2);
    }
    ::testing::AssertionResult golden(const char* name) {
        int w = 0, h = 0;
        auto px = readFrame(&w, &h);
        return testing_support::matchesGolden(name, px, w, h);
    }
};

TEST_F(TransitionDrawingTest, MoveInHalfway) {
    showAt(TransitionMoveInL::create(1, sceneB()), 30);
    // Eased out: seven tenths of the way in, so B covers x < 340.
    EXPECT_TRUE(looksLike(pixelAt(100, 20), 0, 0, 200));
    EXPECT_TRUE(looksLike(pixelAt(400, 20), 200, 0, 0));
    // Halfway in time, the easing gives sin(45 degrees) = 0.707, and 0.707 x 480 is about 339. B
    // is still 480 - 339 = 141 short of its place, so its square, which rests at 360, is found at
    // 219.
    EXPECT_TRUE(looksLike(pixelAt(360 - 141, 160), 255, 255, 0));
    EXPECT_TRUE(golden("transition_movein_mid"));
}

TEST_F(TransitionDrawingTest, FlipQuarterWay) {
    showAt(TransitionFlipX::create(1, sceneB(), kCCTransitionOrientationRightOver), 15);
    // A is turned 45 degrees: narrower, centred, with black either side.
    EXPECT_TRUE(looksLike(pixelAt(5, 160), 0, 0, 0));
    // The middle column lies on the axis of the turn, so it shows A whatever the angle. The sample
    // at y = 20 keeps clear of the square, which sits around y = 160.
    EXPECT_TRUE(looksLike(pixelAt(240, 20), 200, 0, 0));
    EXPECT_TRUE(golden("transition_flip_quarter"));
}

TEST_F(TransitionDrawingTest, CrossFadeHalfway) {
    showAt(TransitionCrossFade::create(1, sceneB()), 30);
    uint32_t p = pixelAt(20, 20);
    // Both backgrounds count half: A gives 200 / 2 = 100 of red and B gives 200 / 2 = 100 of blue.
    // The corner is sampled because neither square reaches it.
    EXPECT_NEAR(int(p >> 24), 100, 8);
    EXPECT_NEAR(int(p >> 8 & 0xff), 100, 8);
    EXPECT_TRUE(golden("transition_crossfade_mid"));
}

TEST_F(TransitionDrawingTest, SplitColumnsAThirdIn) {
    showAt(TransitionSplitCols::create(1, sceneB()), 20);
    // Column 0 slides down and column 1 up, uncovering black.
    EXPECT_TRUE(looksLike(pixelAt(80, 5), 0, 0, 0));
    // Sample rows count from the top of the 320-pixel window. Column 0, moving down, leaves its
    // top black at y = 5; column 1, moving up, leaves its bottom black at y = 315 and still shows
    // A at the top.
    EXPECT_TRUE(looksLike(pixelAt(240, 315), 0, 0, 0));
    EXPECT_TRUE(looksLike(pixelAt(240, 5), 200, 0, 0));
    EXPECT_TRUE(golden("transition_split_third"));
}

// A grid effect starts with every split or tile; the window textures the grids
// drew into are lent out again rather than made anew each time.
TEST_F(TransitionDrawingTest, SplitTransitionsOneAfterAnotherReuseTheirWindowTextures) {
    // Runs one split to the given scene and returns the GL names of the textures its grids drew
    // into. The grid is sampled after every frame because it changes during the transition.
    auto texturesOfOneSplit = [&](Scene* to) {
        std::set<GLuint> names;
        // The reference keeps the transition alive after the director has dropped it, so that
        // getGrid() can still be called in the remaining steps.
        RefPtr<TransitionScene> t(TransitionSplitCols::create(0.5f, to));
        director()->replaceScene(t.get());
        // Forty steps cover the 30 frames of half a second and leave room for the switch, which is
        // checked after the loop.
        for (int i = 0; i < 40; ++i) {
            step(1);
            if (auto* grid = dynamic_cast<TiledGrid3D*>(t->getGrid()))
                if (grid->getTexture()) names.insert(grid->getTexture()->getName());
        }
        EXPECT_EQ(director()->getRunningScene(), to);
        return names;
    };
    std::set<GLuint> first = texturesOfOneSplit(sceneB());
    EXPECT_EQ(first.size(), 2u); // the second half starts while the first's grid is held
    std::set<GLuint> second = texturesOfOneSplit(sceneA());
    EXPECT_EQ(second, first);

    // Held textures are not lent twice; free ones come back.
    RefPtr<Texture2D> a(Grabber::createWindowTexture());
    RefPtr<Texture2D> b(Grabber::createWindowTexture());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->getName(), b->getName());
    EXPECT_TRUE(first.count(a->getName()) && first.count(b->getName()));
    // Clearing the pointers gives up the test's own references. Others may wait in the autorelease
    // pool, so the textures count as free only after the pool is cleared.
    a = nullptr;
    b = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();
    RefPtr<Texture2D> again(Grabber::createWindowTexture());
    EXPECT_TRUE(first.count(again->getName()));
    EXPECT_EQ(again->getContentSizeInPixels().width, 480);
    again = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();

    // A texture that held an earlier picture draws the split as a fresh one does.
    director()->replaceScene(sceneA());
    step(2);
    // This is the same moment and the same stored image as in SplitColumnsAThirdIn. Remains of an
    // earlier picture in a reused texture would show as a difference.
    showAt(TransitionSplitCols::create(1, sceneB()), 20);
    EXPECT_TRUE(golden("transition_split_third"));
}

// A window of another size gets textures of its size.
TEST_F(TransitionTest, WindowTexturesFollowTheWindowSize) {
    RefPtr<Texture2D> before(Grabber::createWindowTexture());
    ASSERT_TRUE(before);
    EXPECT_EQ(before->getContentSizeInPixels().width, 480);
    // The first texture is released so that it is idle when the size changes. The next one then
    // has to be new because the old size does not fit, not because the old texture is in use.
    before = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();
    useFrame(320, 240);
    RefPtr<Texture2D> after(Grabber::createWindowTexture());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getContentSizeInPixels().width, 320);
    EXPECT_EQ(after->getContentSizeInPixels().height, 240);
    after = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The other tests place their samples for a window of 480 x 320, so that size is set again.
    useFrame(480, 320);
}

// The two kept window textures (2 x 2.4 MB at 960x640) go back to the driver
// on a purge of unused textures, as a low-memory device does at every switch,
// and when the window changes size; one a grid still holds lives until it is
// let go and is not taken back. The same size given again keeps them.
TEST_F(TransitionTest, KeptWindowTexturesAreDroppedOnPurgeAndNewWindowSize) {
    // A RefPtr set to null may leave an autoreleased reference behind, so each release in this
    // test is followed by a drain before the textures are examined.
    auto drain = [] { PoolManager::getInstance()->getCurrentPool()->clear(); };
    struct Case {
        const char* what;
        // The event after which an idle texture must be gone. Everything around it in the loop is
        // the same for each case.
        std::function<void()> drop;
    };
    const Case cases[] = {
        {"unused textures purged", [] { TextureCache::getInstance()->removeUnusedTextures(); }},
        {"all textures purged", [] { TextureCache::getInstance()->removeAllTextures(); }},
        {"new frame size", [this] { useFrame(320, 240); }},
        {"new design size",
         [this] {
             view()->setDesignResolutionSize(240, 240, ResolutionPolicy::ShowAll); // 320x320 of the frame
             director()->reshapeProjection();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left another frame or design size, so each round starts from
        // the same window.
        useFrame(480, 320);
        RefPtr<Texture2D> held(Grabber::createWindowTexture());
        RefPtr<Texture2D> idle(Grabber::createWindowTexture());
        ASSERT_TRUE(held && idle);
        // The names are copied because the idle object is released before its texture is checked;
        // glIsTexture() needs just the number.
        const GLuint heldName = held->getName(), idleName = idle->getName();
        idle = nullptr;
        drain();

        // Setting the same size again must not drop anything. The other texture is still held, so
        // getting idleName back shows that the idle one was kept and lent again.
        useFrame(480, 320);
        RefPtr<Texture2D> same(Grabber::createWindowTexture());
        ASSERT_TRUE(same);
        EXPECT_EQ(same->getName(), idleName);
        same = nullptr;
        drain();

        c.drop();
        // The idle texture is deleted by the event itself, while the held one must survive as long
        // as its user has it.
        EXPECT_FALSE(glIsTexture(idleName));
        EXPECT_TRUE(glIsTexture(heldName));
        // Once it is let go, the held texture must be deleted too. If it were taken back instead,
        // its name would still exist after the drain.
        held = nullptr;
        drain();
        EXPECT_FALSE(glIsTexture(heldName));
    }
    useFrame(480, 320);
}

} // namespace
