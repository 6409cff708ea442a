/*
 * Checks pushing and popping screens through transition shells, which are controllers that stand
 * on the manager's stack while one screen gives way to another. Tests start a transition from Lua,
 * advance frames with step, and compare the journal of state notes, the history and the colour of
 * one pixel. A shell starts in one frame and its effect begins in a later one, so the timed tests
 * step twice before looking. A transition ends through setNewController, after which the shell
 * leaves the stack and the arriving controller becomes the current one.
 */
#include "ControllerFixture.h"
#include "Common/VeskController/VeskShieldLayer.h"
#include "Common/VeskController/VeskTransitionShell.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

using controller_testing::ControllerTest;
using testing_support::rgba;
using VESK::VeskController;

namespace {

// Script controllers whose layer is a full-window colour.
const char* kColourControllers = R"(
    function coloured(name, r, g, b)
        VeskCore:registerLuaController(name, function(c)
            c:registerScriptHandler(function(state)
                note(name .. ":" .. state)
                if (state == tOnInit or state == tOnBack) and not c:getLayer() then
                    c:setLayer(CCLayerColor:create(ccc4(r, g, b, 255)))
                end
                return 0
            end)
        end)
    end
    coloured("Red", 255, 0, 0)
    coloured("Green", 0, 255, 0)
)";

// Each test begins with Red on screen and an empty journal, so the notes it compares belong to its
// own transitions. The colour script also makes a layer on tOnBack, because a covered controller
// loses its layer after the switch and has to build a new one when it returns.
class TransitionTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        ASSERT_TRUE(run(kColourControllers));
        manager->push("Red");
        step();
        clearJournal();
    }
    // The pixel is packed with red in the top byte and green in the next; the cast drops what lies
    // above the wanted byte.
    uint8_t red() { return uint8_t(pixelAt(240, 160) >> 24); }
    uint8_t green() { return uint8_t(pixelAt(240, 160) >> 16); }
};

// Takes touches of both kinds and counts them.
class Probe : public engine::Layer {
public:
    // Returns true on both routes to claim each touch offered, so a counter at 0 means the
    // dispatcher never passed the touch on.
    bool ccTouchBegan(engine::Touch*, engine::Event*) override { ++targeted; return true; }
    bool elfTouchBegan(engine::Touch*, engine::Event*) override { ++framework; return true; }
    int targeted = 0, framework = 0;
};

// Sends began and ended with no frame in between, so no claimed touch stays open when the next tap
// comes.
void tap(float x, float y) {
    engine::RefPtr<engine::Touch> t(engine::autoreleased(new engine::Touch()));
    t->setTouchInfo(1, x, y);
    engine::RefPtr<engine::Array> set(engine::Array::create());
    set->addObject(t.get());
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    d->touchesBegan(set.get(), nullptr);
    d->touchesEnded(set.get(), nullptr);
}

} // namespace

TEST_F(TransitionTest, PushThroughAShellNotifiesBothSidesInOrder) {
    // The shell is kept in a Lua global so that the test can finish it by hand below.
    ASSERT_TRUE(run("shell = VeskTransition:create(0.2) result = VeskCore:pushController('Green', nil, nil, shell)"));
    EXPECT_EQ(journal(), "Red:11") << "the shell's own start tells the controllers nothing yet";
    VeskController* redController = manager->getAndCreateControllerInstanceIfNecessary("Red", false);
    EXPECT_EQ(redController->getLayer()->getParent(), manager->getControllerLayer()) << "the old screen stays";
    step(); // beginTransition
    // Notes are a controller's name and its state number. Red is told 6 and 7 before Green gets 1,
    // 2 and 3; the closing 8 and 4 wait until the shell finishes.
    EXPECT_EQ(journal(), "Red:11 Red:6 Red:7 Green:1 Green:2 Green:3");
    // During the transition the shell takes Green's place in the history, while
    // getRunningController already answers with Green.
    EXPECT_EQ(history(), "Red,VeskTransitionShell");
    EXPECT_STREQ(manager->getRunningController()->getControllerName(), "Green");
    ASSERT_TRUE(run("shell:setNewController(0)"));
    EXPECT_EQ(journal(), "Red:11 Red:6 Red:7 Green:1 Green:2 Green:3 Red:8 Green:4");
    EXPECT_EQ(history(), "Red,Green");
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Green");
    EXPECT_EQ(manager->getControllerInstances()->objectForKey("VeskTransitionShell"), nullptr);
    EXPECT_EQ(redController->getLayer(), nullptr) << "released after the switch";
    step();
    EXPECT_EQ(green(), 255);
}

TEST_F(TransitionTest, FadeDarkensSwapsAtBlackAndBrightens) {
    // Red darkens during the first half second and Green brightens during the second. The step
    // counts below work out at 60 steps to a second.
    ASSERT_TRUE(run("VeskCore:pushController('Green', nil, nil, VeskTransitionFadeOutIn:create(1.0))"));
    step(2); // the shell starts, then the fade does
    VeskController* greenController = manager->getRunningController();
    ASSERT_NE(greenController->getLayer(), nullptr);
    EXPECT_EQ(greenController->getLayer()->getZOrder(), 2) << "the arriving layer goes above the old one";
    step(14); // a quarter of the way
    // Half of the darkening is done, so 255 has fallen to about 128. One step changes the colour
    // by about 255 / 30 = 8.5, so the tolerance of 24 allows nearly three frames of drift.
    EXPECT_NEAR(red(), 128, 24);
    EXPECT_EQ(green(), 0);
    step(15); // half way: black, the layers swap
    // Allows a little under two frames either side of full black.
    EXPECT_LT(red(), 16);
    EXPECT_LT(green(), 16);
    step(15);
    EXPECT_EQ(red(), 0);
    EXPECT_NEAR(green(), 128, 24);
    // 44 steps have passed since the fade began; 20 more go beyond the 60 it needs, so the shell
    // has finished too.
    step(20);
    EXPECT_EQ(green(), 255);
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Green");
    EXPECT_EQ(history(), "Red,Green");
}

TEST_F(TransitionTest, CustomTransitionRunsTheControllersOwnActionsOnceAndRemovesThem) {
    // Red moves 480 to the left, then Green comes in from 480 on the right, each in 0.25 s.
    // CCTargetedAction ties each move to its own layer, whichever node runs it. Green is
    // registered anew so that its action is already set at tOnInit, before the shell asks for it.
    ASSERT_TRUE(run(R"(
        local red = VeskCore:getRunningController()
        red:setOutTransition(CCTargetedAction:create(red:getLayer(), CCMoveBy:create(0.25, ccp(-480, 0))))
        VeskCore:registerLuaController("Green", function(c)
            c:registerScriptHandler(function(state)
                note("Green:" .. state)
                if state == tOnInit then
                    local l = CCLayerColor:create(ccc4(0, 255, 0, 255))
                    c:setLayer(l)
                    l:setPosition(ccp(480, 0))
                    c:setInTransition(CCTargetedAction:create(l, CCMoveTo:create(0.25, ccp(0, 0))))
                end
                return 0
            end)
        end)
        VeskCore:pushController('Green', nil, nil, VeskTransitionCustom:create(0.5))
    )"));
    VeskController* redController = manager->getCurrentController() == nullptr
                                        ? nullptr
                                        : manager->getAndCreateControllerInstanceIfNecessary("Red", false);
    ASSERT_NE(redController, nullptr);
    step(2);
    // Both getters are null once the shell has taken the actions, so a later transition cannot run
    // them again.
    EXPECT_EQ(redController->getOutTransition(), nullptr) << "taken from the controller when it runs";
    VeskController* greenController = manager->getRunningController();
    EXPECT_EQ(greenController->getInTransition(), nullptr);
    EXPECT_FALSE(greenController->getLayer()->isVisible()) << "hidden while the old screen leaves";
    step(8);
    // 8 steps are about 0.13 s of the 0.25 s move, which puts x near -256, well past the limit.
    EXPECT_LT(redController->getLayer()->getPosition().x, -100);
    // Both moves together need about 30 steps, so these outlast what is left of them.
    step(30);
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Green");
    EXPECT_EQ(greenController->getLayer()->getPosition().x, 0);
    EXPECT_EQ(green(), 255);
}

TEST_F(TransitionTest, CustomTransitionWithoutActionsSwapsAtOnce) {
    // Neither controller has an action set, so the 0.5 s is not waited for: Green is current after
    // five steps, about 0.08 s.
    ASSERT_TRUE(run("VeskCore:pushController('Green', nil, nil, VeskTransitionCustom:create(0.5))"));
    step(2);
    VeskController* greenController = manager->getRunningController();
    EXPECT_TRUE(greenController->getLayer()->isVisible());
    step(3);
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Green");
}

TEST_F(TransitionTest, BareShellWaitsForItsScriptAndBlocksTouchesAndNavigation) {
    testing_support::LogCapture log;
    // The handler notes the two controllers and does not finish the shell, so the transition stays
    // open for as long as the test needs it.
    ASSERT_TRUE(run(R"(
        shell = VeskTransitionShell:create()
        shell:registerScriptHandler(function()
            ran = tolua.type(shell:getInController()) .. "," .. shell:getOutController():getControllerName()
        end)
        VeskCore:pushController('Green', nil, nil, shell)
    )"));
    engine::RefPtr<Probe> probe(engine::autoreleased(new Probe()));
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    // The probe listens on both touch routes, so a shield that blocked just one of them would be
    // noticed.
    d->addTargetedDelegate(probe.get(), 0, true);
    d->addElfDelegate(probe.get(), 0);
    step(5);
    EXPECT_EQ(eval("result = ran"), "VeskController,Red");
    // Held here: once finished, nothing else keeps a shell.
    engine::RefPtr<VESK::VeskTransitionShell> shell(dynamic_cast<VESK::VeskTransitionShell*>(manager->getCurrentController()));
    ASSERT_NE(shell, nullptr) << "nothing finishes a bare shell but its script";
    EXPECT_EQ(shell->getShield()->getParent(), manager->getRootScene());
    tap(100, 100);
    EXPECT_EQ(probe->targeted, 0);
    EXPECT_EQ(probe->framework, 0);

    // A refused push returns 0 and a refused pop returns null. Neither changes the stack, as the
    // history after the finish shows.
    EXPECT_EQ(manager->push("Red"), 0);
    EXPECT_EQ(manager->pop(), nullptr);
    EXPECT_TRUE(log.contains("a transition is running, push refused"));
    EXPECT_TRUE(log.contains("a transition is running, pop refused"));

    ASSERT_TRUE(run("shell:setNewController(0)"));
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Green");
    EXPECT_EQ(history(), "Red,Green");
    step();
    tap(100, 100);
    EXPECT_EQ(probe->framework, 1);
    EXPECT_EQ(probe->targeted, 0) << "the framework handler took the touch first";
    // The dispatcher is reached through the shared Director, so the probe is taken off it before
    // later tests send touches.
    d->removeDelegate(probe.get());
    ASSERT_TRUE(run("shell:setNewController(0)")) << "a finished shell ignores a second finish";
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Green");
    step();
    // The one count left is the local RefPtr; the Lua global shell adds none.
    EXPECT_EQ(shell->retainCount(), 1u) << "the manager and the scheduler let go of a finished shell";
}

TEST_F(TransitionTest, PopAndPopAboveAndThroughShells) {
    manager->push("Green");
    ASSERT_TRUE(run("define('Blue')"));
    manager->push("Blue");
    clearJournal();
    ASSERT_TRUE(run("VeskCore:popController(nil, VeskTransitionFadeOutIn:create(0.1))"));
    step(20);
    // Green gets 5 where a push gave it 1, since it returns instead of being created. Blue, popped
    // for good, gets a 9 before its 8, which Red did not get when it was merely covered.
    EXPECT_EQ(journal(), "Blue:6 Blue:7 Green:5 Green:2 Green:3 Blue:9 Blue:8 Green:4");
    EXPECT_EQ(history(), "Red,Green");
    manager->push("Blue");
    clearJournal();
    // Removes Green itself as well as what lies above it, so Red,Green,Blue shrinks to Red.
    ASSERT_TRUE(run("VeskControllerManager:getInstance():popAboveAnd('Green', nil, VeskTransition:create(0.1))"));
    // Two steps are about 0.03 s of the 0.1 s, so the shell is still current and can be finished
    // by hand.
    step(2);
    ASSERT_TRUE(run("VeskCore:getRunningController()")); // Red is arriving
    auto* shell = dynamic_cast<VESK::VeskTransitionShell*>(manager->getCurrentController());
    ASSERT_NE(shell, nullptr);
    shell->setNewController(0);
    EXPECT_EQ(history(), "Red");
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Red");
    EXPECT_EQ(manager->getControllerInstances()->objectForKey("VeskTransitionShell"), nullptr);
}

TEST_F(TransitionTest, BackKeyReachesTheRunningControllersLayer) {
    manager->push("Green");
    // The handler pops Green from inside the key dispatch, so the layer loses its controller's
    // place on the stack while its own callback is running. Enabling the keypad is what signs the
    // layer up for key events.
    ASSERT_TRUE(run(R"(
        local l = VeskCore:getRunningController():getLayer()
        l:registerScriptKeypadHandler(function(event)
            if event == "backClicked" then VeskCore:popController() end
            return 0
        end)
        l:setKeypadEnabled(true)
    )"));
    step();
    engine::Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMSG(engine::kTypeBackClicked);
    // The pop takes effect within the dispatch; the step after it is needed just to draw Red
    // again.
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Red");
    step();
    EXPECT_EQ(red(), 255);
}

TEST_F(TransitionTest, MissingLayersAndStrayFinishesTearNothingDown) {
    testing_support::LogCapture log;
    // The empty setup function never sets a layer, so the fade has nothing to bring in. It must
    // still run to its end and leave NoLayer current.
    ASSERT_TRUE(run(R"(
        VeskCore:registerLuaController("NoLayer", function(c) end)
        VeskCore:pushController("NoLayer", nil, nil, VeskTransitionFadeOutIn:create(0.1))
    )"));
    step(20);
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "NoLayer");
    EXPECT_EQ(history(), "Red,NoLayer");
    // The way back has neither a layer to remove nor actions to run, and Red has to rebuild its
    // layer.
    ASSERT_TRUE(run("VeskCore:popController(nil, VeskTransitionCustom:create(0.1))"));
    step(10);
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Red");
    // This shell was never pushed, so its finish is logged and ignored, and the screen in place
    // stays as it is.
    ASSERT_TRUE(run("stray = VeskTransition:create(0.1) stray:setNewController(0)"));
    EXPECT_TRUE(log.contains("VeskTransitionShell is not the running transition"));
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Red");
    step();
    EXPECT_EQ(red(), 255);
}
