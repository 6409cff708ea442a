/*
 * Drives finger, key and tilt input through the engine and checks what comes out at the far end.
 * Touches go in as window pixels at the GLView handlers, pass through the director's
 * TouchDispatcher, and reach either a recording delegate or a Menu that selects items and runs
 * their callbacks. ViewTouchTest supplies the one-finger helpers and resets the dispatcher, which
 * is reached through the director singleton; MenuTest adds a running scene with two items.
 * Registration with the dispatchers is checked in both directions, present while a node is in use
 * and gone after removal.
 */
#include "GLFixture.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/view/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include <string>
#include <vector>

using namespace engine;

namespace {

// Remembers what the framework list saw, with locations.
class Watcher : public Ref, public TouchDelegate {
public:
    static Watcher* create() { return autoreleased(new Watcher()); }
    bool elfTouchBegan(Touch* t, Event*) override { return note("began", t); }
    bool elfTouchMoved(Touch* t, Event*) override { return note("moved", t); }
    bool elfTouchEnded(Touch* t, Event*) override { return note("ended", t); }
    bool elfTouchCancelled(Touch* t, Event*) override { return note("cancelled", t); }
    // Plain values copied during the callback, so checks made after the gesture do not depend on
    // what the Touch holds by then.
    struct Seen {
        std::string phase;
        int id;
        Point location, previous, start, inView;
    };
    std::vector<Seen> seen;

private:
    bool note(const char* phase, Touch* t) {
        seen.push_back(Seen{phase, t->getID(), t->getLocation(), t->getPreviousLocation(), t->getStartLocation(),
                            t->getLocationInView()});
        // Returning false does not stop later phases on this list: the tests below still expect
        // moved, ended and cancelled after it.
        return false;
    }
};

class ViewTouchTest : public testing_support::GLTest {
protected:
    // The dispatcher belongs to the director singleton, so delegates and the dispatch switch are
    // put back before the base fixture tears down. NoTouchesWhileDispatchIsOff relies on this, as
    // it ends with dispatch still off.
    void TearDown() override {
        dispatcher()->removeAllDelegates();
        dispatcher()->setDispatchEvents(true);
        GLTest::TearDown();
    }
    TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
    void begin(int id, float x, float y) { call(&GLView::handleTouchesBegin, id, x, y); }
    void move(int id, float x, float y) { call(&GLView::handleTouchesMove, id, x, y); }
    void end(int id, float x, float y) { call(&GLView::handleTouchesEnd, id, x, y); }
    void cancel(int id, float x, float y) { call(&GLView::handleTouchesCancel, id, x, y); }
    // The view handlers take a count and parallel arrays of ids, x and y. This wraps one finger as
    // arrays of length one, and the member pointer picks the phase.
    void call(void (GLView::*fn)(int, int[], float[], float[]), int id, float x, float y) {
        int ids[] = {id};
        float xs[] = {x}, ys[] = {y};
        (Director::getInstance()->getOpenGLView()->*fn)(1, ids, xs, ys);
    }
};

TEST_F(ViewTouchTest, ViewPixelsBecomeDesignPointsAndGLLocations) {
    // A 480x320 frame showing a 240x160 design: two pixels per point.
    view()->setDesignResolutionSize(240, 160, ResolutionPolicy::ExactFit);
    // Follows the resolution change, because the GL heights expected below are measured against
    // the new 160 points.
    Director::getInstance()->reshapeProjection();
    RefPtr<Watcher> w(Watcher::create());
    dispatcher()->addElfDelegate(w, 0);
    begin(77, 40, 20);
    move(77, 100, 60);
    end(77, 120, 300);
    ASSERT_EQ(w->seen.size(), 3u);
    EXPECT_EQ(w->seen[0].phase, "began");
    EXPECT_EQ(w->seen[0].inView, Point(20, 10));
    // Pixel (40, 20) halves to view point (20, 10); GL counts y from the bottom, so 160 - 10 gives
    // 150.
    EXPECT_EQ(w->seen[0].location, Point(20, 150));
    EXPECT_EQ(w->seen[1].location, Point(50, 130));
    EXPECT_EQ(w->seen[1].previous, Point(20, 150));
    // Pixel (120, 300) becomes view point (60, 150), and 160 - 150 leaves 10.
    EXPECT_EQ(w->seen[2].location, Point(60, 10));
    // The start stays where the finger came down, while the previous location moves along with
    // each event.
    EXPECT_EQ(w->seen[2].start, Point(20, 150));
    // Platform ids map to slots, counted from 0.
    EXPECT_EQ(w->seen[0].id, 0);
}

// Finger 500 takes slot 0 and 600 takes slot 1. Lifting 500 frees slot 0 for 700, while 600 keeps
// slot 1 until its cancel, after which its moves produce no event.
TEST_F(ViewTouchTest, FingersKeepTheirSlotsUntilTheyLift) {
    RefPtr<Watcher> w(Watcher::create());
    dispatcher()->addElfDelegate(w, 0);
    begin(500, 1, 1);
    begin(600, 2, 2);
    end(500, 1, 1);
    begin(700, 3, 3); // reuses the freed slot
    move(600, 4, 4);
    cancel(600, 4, 4);
    move(600, 5, 5); // no longer down: ignored
    std::vector<std::string> got;
    for (auto& s : w->seen) got.push_back(s.phase + std::to_string(s.id));
    EXPECT_EQ(got, (std::vector<std::string>{"began0", "began1", "ended0", "began0", "moved1", "cancelled1"}));
    // Lifts the last finger once the comparison is done, so that its slot is not left occupied.
    end(700, 3, 3);
}

TEST_F(ViewTouchTest, NoTouchesWhileDispatchIsOff) {
    RefPtr<Watcher> w(Watcher::create());
    dispatcher()->addElfDelegate(w, 0);
    dispatcher()->setDispatchEvents(false);
    begin(1, 5, 5);
    end(1, 5, 5);
    EXPECT_TRUE(w->seen.empty());
}

// ------------------------------------------------------------------ menus

class MenuTest : public ViewTouchTest {
protected:
    // The window is 480x320, so the menu's origin lies at (240, 160). Item a at y +50 is therefore
    // touched at 110 from the top, and item b at 210.
    void SetUp() override {
        ViewTouchTest::SetUp();
        scene = Scene::create();
        a = MenuItem::create([this](Ref*) { log.push_back("a"); });
        b = MenuItem::create([this](Ref*) { log.push_back("b"); });
        a->setContentSize(Size(100, 40));
        b->setContentSize(Size(100, 40));
        menu = Menu::create({a, b});
        // Menu space has its origin at the window's centre.
        a->setPosition(Point(0, 50));
        b->setPosition(Point(0, -50));
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        // One frame passes before a test looks up the menu's handler or sends a touch.
        step(1);
    }
    // Window points with y from the top, as the view reports them (1:1 here).
    void tapAt(float x, float y) {
        begin(1, x, y);
        end(1, x, y);
    }
    RefPtr<Scene> scene;
    RefPtr<Menu> menu;
    RefPtr<MenuItem> a, b;
    std::vector<std::string> log;
};

TEST_F(MenuTest, RegistersAsSwallowingTargetedHandlerAtMenuPriority) {
    TouchHandler* h = dispatcher()->findHandler(menu);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getKind(), TouchHandler::Kind::Targeted);
    EXPECT_EQ(h->getPriority(), kMenuHandlerPriority);
    EXPECT_TRUE(static_cast<TargetedTouchHandler*>(h)->isSwallowsTouches());
    menu->setHandlerPriority(-5);
    EXPECT_EQ(dispatcher()->findHandler(menu)->getPriority(), -5);
    // The fixture still holds the menu here, so the lookup fails because the handler was removed
    // and not because the menu was destroyed.
    Director::getInstance()->purge();
    EXPECT_EQ(dispatcher()->findHandler(menu), nullptr);
}

TEST_F(MenuTest, TapActivatesTheItemUnderTheFinger) {
    tapAt(240, 160 - 50); // item a is 50 points above the centre
    tapAt(240, 160 + 50);
    tapAt(10, 10); // nothing there
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MenuTest, SelectionFollowsTheFingerAndEndingOffAnItemActivatesNothing) {
    begin(1, 240, 110);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), a.get());
    // 210 from the top is 50 below the centre, so the same finger passes from item a to item b.
    move(1, 240, 210);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    move(1, 10, 10);
    EXPECT_FALSE(b->isSelected());
    end(1, 10, 10);
    EXPECT_TRUE(log.empty());
    // Back in the waiting state although no item was activated.
    EXPECT_EQ(menu->getState(), Menu::kStateWaiting);
}

// Three separate reasons to refuse a tap: item disabled, menu disabled, ancestor hidden. Each
// switch is restored before the next is tried, so one cause is tested at a time.
TEST_F(MenuTest, DisabledItemsAndMenusTakeNoTouch) {
    a->setEnabled(false);
    tapAt(240, 110);
    EXPECT_TRUE(log.empty());
    a->setEnabled(true);
    menu->setEnabled(false);
    tapAt(240, 110);
    EXPECT_TRUE(log.empty());
    menu->setEnabled(true);
    scene->setVisible(false);
    tapAt(240, 110);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, CancelUnselectsWithoutActivating) {
    begin(1, 240, 110);
    cancel(1, 240, 110);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(log.empty());
}

// The callback removes the menu while that menu is still handling the touch that triggered it. The
// lambda captures a raw pointer, since a RefPtr would itself keep the menu alive and defeat the
// test.
TEST_F(MenuTest, ItemRemovingTheMenuFromItsCallbackIsSafe) {
    Menu* raw = menu.get();
    a->setCallback([this, raw](Ref*) {
        log.push_back("bye");
        raw->removeFromParentAndCleanup(true);
    });
    // Only the scene holds the menu now.
    menu = nullptr;
    a = nullptr;
    tapAt(240, 110);
    EXPECT_EQ(log, (std::vector<std::string>{"bye"}));
    // The pointer serves merely as a lookup key here, because the menu may already be gone.
    EXPECT_EQ(dispatcher()->findHandler(raw), nullptr);
}

TEST_F(MenuTest, OnlyMenuItemsCanBeChildren) {
    menu->addChild(Node::create());
    // The count stays at the two items given to Menu::create.
    EXPECT_EQ(menu->getChildrenCount(), 2u);
}

TEST_F(MenuTest, ItemRectIsInParentSpace) {
    a->setAnchorPoint(Point(0, 1));
    a->setPosition(Point(10, 20));
    Rect r = a->rect();
    // Anchor (0, 1) puts the position at the top left corner: x is 10 - 0 * 100 = 10, and y is 20
    // - 1 * 40 = -20.
    EXPECT_EQ(r.origin, Point(10, -20));
    EXPECT_EQ(r.size, Size(100, 40));
}

TEST_F(MenuTest, KeypadReachesEnabledLayers) {
    struct KeyLayer : Layer {
        int back = 0, menuKey = 0;
        void keyBackClicked() override { ++back; }
        void keyMenuClicked() override { ++menuKey; }
    };
    RefPtr<KeyLayer> l(autoreleased(new KeyLayer()));
    l->init();
    l->setKeypadEnabled(true);
    scene->addChild(l);
    KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher();
    k->dispatchKeypadMSG(kTypeBackClicked);
    k->dispatchKeypadMSG(kTypeMenuClicked);
    // The RefPtr keeps the layer alive, so its counter can show that the second back key did not
    // arrive.
    l->removeFromParent();
    k->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(l->back, 1);
    EXPECT_EQ(l->menuKey, 1);
}

TEST_F(MenuTest, AccelerometerFollowsTheLayerThatEnabledIt) {
    struct TiltLayer : Layer {
        double lastX = 0;
        void didAccelerate(double x, double, double, double) override { lastX = x; }
    };
    RefPtr<TiltLayer> l(autoreleased(new TiltLayer()));
    l->init();
    scene->addChild(l);
    Accelerometer* acc = Director::getInstance()->getAccelerometer();
    l->setAccelerometerEnabled(true);
    EXPECT_EQ(acc->getDelegate(), l.get());
    acc->update(0.5, 0, -1, 0);
    EXPECT_EQ(l->lastX, 0.5);
    // Removing the layer also clears the delegate, so the reading of 0.25 must leave lastX at 0.5.
    l->removeFromParent();
    EXPECT_EQ(acc->getDelegate(), nullptr);
    acc->update(0.25, 0, -1, 0);
    EXPECT_EQ(l->lastX, 0.5);
}

} // namespace
