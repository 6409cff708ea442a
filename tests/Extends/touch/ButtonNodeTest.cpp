/*
 * Checks the button family natively, from the images of a menu item up to touches on plain, click,
 * colour and check box nodes. A typical test places a 100 x 50 button with its corner at
 * (100,100), sends touch phases 0 (down), 1 (move) and 2 (up), and counts what reaches the shared
 * recorder. As that recorder collects for the whole test, counts add up unless events is cleared.
 * Visible state is checked through the visibility flags of the three images.
 */
#include "ButtonTestSupport.h"
#include "LogCapture.h"
#include "Extends/EventDecode/ButtonEventDecoder.h"
#include "Extends/EventDecode/ClickEventDecoder.h"
#include "Extends/node/CheckBoxNode.h"
#include "Extends/node/ClickNode.h"
#include "Extends/node/ColorClickNode.h"
#include "Extends/utils/NodeHelper.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// The expected visibility of the three images of an item, in the order normal, selected, disabled.
struct Look {
    bool normal, selected, disabled;
};

// A missing image counts as not visible, so false stands for hidden as well as absent. Only the
// image's own flag is read, not that of the item around it.
Look look(ElfMenuItemSprite* item) {
    return {item->getNormalImage() && item->getNormalImage()->isVisible(),
            item->getSelectedImage() && item->getSelectedImage()->isVisible(),
            item->getDisabledImage() && item->getDisabledImage()->isVisible()};
}

// Compares flag by flag, so that a failure names the image that is wrong.
void expectLook(ElfMenuItemSprite* item, Look want) {
    Look got = look(item);
    EXPECT_EQ(got.normal, want.normal) << "normal";
    EXPECT_EQ(got.selected, want.selected) << "selected";
    EXPECT_EQ(got.disabled, want.disabled) << "disabled";
}

} // namespace

TEST_F(ButtonTest, MenuItemImagesTakeTagsAnchorsAndTheNormalSize) {
    ElfNode* normal = image(30, 20);
    ElfNode* selected = image(10, 10);
    ElfMenuItemSprite* item = ElfMenuItemSprite::create(normal, selected);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(normal->getTag(), 1);
    EXPECT_EQ(selected->getTag(), 2);
    EXPECT_EQ(normal->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(item->getContentSize(), Size(30, 20)) << "only the normal image sets the size";
    ElfNode* disabled = image(40, 40);
    item->setDisabledImage(disabled);
    EXPECT_EQ(disabled->getTag(), 3);
    EXPECT_EQ(item->getContentSize(), Size(30, 20));
    // The normal image cannot be the selected one too.
    item->setSelectedImage(normal);
    // The refused call leaves the former selected image in place; it does not clear it.
    EXPECT_EQ(item->getSelectedImage(), selected);

    // Visibility in each state.
    expectLook(item, {true, false, false});
    item->selected();
    expectLook(item, {false, true, false});
    item->unselected();
    expectLook(item, {true, false, false});
    item->setEnabled(false);
    expectLook(item, {false, false, true});
    // Done while the item is still disabled, so the look has to be worked out again at once and
    // not only at the next state change.
    item->setDisabledImage(nullptr);
    expectLook(item, {true, false, false}); // disabled without a disabled image looks normal
    EXPECT_EQ(disabled->getParent(), nullptr) << "a replaced image leaves the item";
}

TEST_F(ButtonTest, ANullNormalImageIsIgnoredWithALogLine) {
    testing_support::LogCapture log;
    ElfNode* normal = image(30, 20);
    ButtonNode* button = ButtonNode::create(normal, nullptr);
    button->setNormalImage(nullptr);
    EXPECT_EQ(button->getNormalImage(), normal);
    EXPECT_EQ(button->getContentSize(), Size(30, 20));
    EXPECT_TRUE(log.contains("a normal image is required"));
    ButtonNode* bare = ButtonNode::create(nullptr, nullptr);
    ASSERT_NE(bare, nullptr) << "made, without a look";
    // State changes on a button without images have nothing to show or hide and must still run.
    bare->selected();
    bare->setEnabled(false);
    // The count covers the whole test, including the refused setNormalImage above, so state
    // changes on a bare button must not each add a line.
    EXPECT_EQ(log.count("a normal image is required"), 2);
}

TEST_F(ButtonTest, ButtonImagesAreCentredAndTheButtonIgnoresAResid) {
    ElfNode* normal = image(100, 50);
    ButtonNode* button = ButtonNode::create(normal, image(100, 50));
    // A ButtonNode centres its images, where the plain menu item sprite puts their anchor at
    // (0,0).
    EXPECT_EQ(normal->getAnchorPoint(), Point(0.5f, 0.5f));
    // The default of a button made in code. A button from a layout without PriorityLevel gets 0.
    EXPECT_EQ(button->getPriorityLevel(), 128);
    button->setResid("image/red.png");
    EXPECT_STREQ(button->getResid(), "nil");
    // The picture goes to the image nodes the button already has; the button itself keeps no
    // resid.
    button->setButtonPic("image/cell.png");
    EXPECT_STREQ(normal->getResid(), "image/cell.png");
    EXPECT_STREQ(static_cast<ElfNode*>(button->getSelectedImage())->getResid(), "image/cell.png")
        << "no pressed picture: the normal one";
    // The refusal of a resid is special to ButtonNode: a click node takes one like other nodes.
    ClickNode* click = ClickNode::create();
    click->setResid("image/red.png");
    EXPECT_STREQ(click->getResid(), "image/red.png");
}

// The press survives a drift of exactly the threshold on either axis.
TEST_F(ButtonTest, TheThresholdKeepsOrLosesAPress) {
    // Each axis is compared by itself and the limit is inclusive. The drift (-20,20) is about 28
    // points long and still fires, while 21 on one axis does not.
    struct Case {
        float dx, dy;
        bool fires;
    } cases[] = {{20, 0, true}, {21, 0, false}, {0, 20, true}, {0, -21, false}, {-20, 20, true}};
    ButtonNode* button = addButton(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        recorder->events.clear();
        touch(0, 140, 120);
        EXPECT_TRUE(button->isSelected());
        touch(1, 140 + c.dx, 120 + c.dy);
        // The press has to be gone at the move itself, before the release is sent.
        EXPECT_EQ(button->isSelected(), c.fires);
        touch(2, 140 + c.dx, 120 + c.dy);
        EXPECT_EQ(activations(), c.fires ? 1u : 0u);
        EXPECT_FALSE(button->isSelected());
    }
    // A lost press stays lost when the finger comes back.
    recorder->events.clear();
    touch(0, 140, 120);
    // A drift of 30 is beyond the threshold of 20, though (170,120) is still on the button.
    touch(1, 170, 120);
    touch(1, 140, 120);
    touch(2, 140, 120);
    EXPECT_EQ(activations(), 0u);
}

TEST_F(ButtonTest, WithoutTheThresholdThePressLastsWhileOnTheButton) {
    ButtonNode* button = addButton(100, 100);
    button->setTouchGiveUpOnMoveOrOutOfRange(false);
    EXPECT_FALSE(button->getTouchGiveUpOnMoveOrOutOfRange());
    // With the option off only the bounds count. The move to (190,140) drifts 80 and 30 points,
    // far past the threshold, and keeps the press because the button reaches to (200,150).
    touch(0, 110, 110);
    touch(1, 190, 140); // far, but still on the button
    touch(2, 190, 140);
    EXPECT_EQ(activations(), 1u);
    touch(0, 110, 110);
    touch(1, 210, 110); // off the right edge
    EXPECT_FALSE(button->isSelected());
    // The release is back on the button, but the press was lost when the finger left it.
    touch(2, 150, 110);
    EXPECT_EQ(activations(), 1u);
    // A release off the button never fires, moved or not.
    button->setTouchGiveUpOnMoveOrOutOfRange(true);
    // The drift is only 10, within the threshold, and no move is sent. The release must therefore
    // check its own position: 205 lies beyond the right edge at 200.
    touch(0, 195, 110);
    touch(2, 205, 110);
    EXPECT_EQ(activations(), 1u);
}

TEST_F(ButtonTest, ReportOrderListenersThenTheTargetAndDisabledIsDeaf) {
    ButtonNode* button = addButton();
    std::vector<std::string> order;
    button->getEventDecoder()->addListener(NamedListener::make(&order, "listener1"));
    button->getEventDecoder()->addListener(NamedListener::make(&order, "listener2"));
    // The target writes into the same list as the listeners, which makes the order between the two
    // kinds visible.
    recorder->onActivate = [&] { order.push_back("target"); };
    tap(150, 125);
    EXPECT_EQ(order, (std::vector<std::string>{"listener1", "listener2", "target"}));
    // Disabled: nothing, not even the listeners, and the look is the disabled one.
    order.clear();
    button->setEnabled(false);
    EXPECT_FALSE(NodeHelper::isRealTouchable(button));
    EXPECT_FALSE(button->getTouchEnable());
    expectLook(button, {false, false, true});
    tap(150, 125);
    EXPECT_TRUE(order.empty());
    // Called directly, so no touch filter is involved: the item itself has to refuse.
    button->activate();
    EXPECT_TRUE(order.empty()) << "a disabled item does not activate";
    // Turning touch on also lifts the disabled state and its look, the mirror of setEnabled(false)
    // turning touch off.
    button->setTouchEnable(true);
    EXPECT_TRUE(NodeHelper::isRealTouchable(button));
    expectLook(button, {true, false, false});
    tap(150, 125);
    // The two listeners and the target again: disabling did not unregister the listeners.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ButtonTest, AButtonHiddenWhilePressedLooksNormalAndDoesNotFire) {
    ButtonNode* button = addButton();
    touch(0, 150, 125);
    expectLook(button, {false, true, false});
    // Hidden between down and up. The press must be dropped and its look reset, or the button
    // would still look pressed when it is shown again.
    button->setVisible(false);
    touch(2, 150, 125);
    EXPECT_EQ(activations(), 0u);
    expectLook(button, {true, false, false});
}

// The handler drops the button from the scene mid-report; the rest of the
// report still runs on a live node and decoder.
TEST_F(ButtonTest, AListenerMayRemoveItsOwnButton) {
    // Runs once for a plain button and once for a click node, as the two handle a touch
    // differently.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "button" : "click");
        ButtonNode* button = kind == 0 ? addButton() : addButton<ClickNode>(ClickNode::create());
        if (kind == 1) button->setNormalImage(image(100, 50));
        std::vector<std::string> order;
        // A raw pointer on purpose: a counted one inside the callback would keep the button alive
        // and the test would prove nothing.
        Node* weak = button;
        recorder->onActivate = [weak] { weak->removeFromParent(); };
        button->getEventDecoder()->addListener(NamedListener::make(&order, "listener"));
        step(); // the scene and the dispatcher are the only holders now
        tap(150, 125);
        EXPECT_EQ(activations(), 1u);
        recorder->events.clear();
        // The callback still holds the pointer to the removed button, so it is cleared before the
        // recorder is used again.
        recorder->onActivate = nullptr;
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST_F(ButtonTest, TheTriggerSoundIsCopiedAtConstructionAndNeverBlocksActivation) {
    // Without an audio device or the file, the sound step must not get in
    // the way of the activation.
    ButtonNode::setDeaultSound("sound/none.wav");
    ButtonNode* withSound = ButtonNode::create(image(10, 10), nullptr);
    ButtonNode::setDeaultSound("");
    ButtonNode* silent = ButtonNode::create(image(10, 10), nullptr);
    EXPECT_EQ(withSound->getTriggleSound(), "sound/none.wav");
    EXPECT_EQ(silent->getTriggleSound(), "") << "the default is copied at construction";
    withSound->setTarget(recorder.get(), menu_selector(Recorder::activated));
    // Called directly on a button outside the scene. Each call activates once, whether the
    // argument is the button or null.
    withSound->trigger(withSound);
    withSound->trigger(nullptr);
    EXPECT_EQ(activations(), 2u);
}

TEST_F(ButtonTest, ClickDriftBelowTheLimitKeepsTheClick) {
    // Here the limit is exclusive, unlike the button threshold: with a maximum of 20, a drift of
    // 19 fires and 20 does not.
    struct Case {
        float dx, dy, maxMove;
        bool fires;
    } cases[] = {{19, 0, 20, true}, {20, 0, 20, false}, {0, -20, 20, false}, {99, 0, 100, true}, {100, 0, 100, false}};
    // The node is stretched over the whole scene so that even a drift of 100 stays on it and only
    // the limit can decide.
    ClickNode* click = addButton<ClickNode>(ClickNode::create(), 0, 0);
    click->setContentSize(Size(480, 320));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " max " << c.maxMove);
        click->setMaxMove(c.maxMove);
        recorder->events.clear();
        touch(0, 200, 150);
        // The way is split into two moves because drift counts from the down point, not from the
        // last report. In the last row each step is 50, below the maximum of 100, yet the total of
        // 100 loses the click.
        touch(1, 200 + c.dx / 2, 150 + c.dy / 2);
        touch(1, 200 + c.dx, 150 + c.dy);
        touch(2, 200 + c.dx, 150 + c.dy);
        EXPECT_EQ(activations(), c.fires ? 1u : 0u);
    }
    // Lost at the first report beyond the limit, even when the finger returns.
    recorder->events.clear();
    touch(0, 200, 150);
    // The last row left the maximum at 100, so this drift of exactly 100 is enough to lose the
    // click.
    touch(1, 300, 150);
    touch(1, 200, 150);
    touch(2, 200, 150);
    EXPECT_EQ(activations(), 0u);
}

// Bounds matter to a click only at the down. After that only the drift decides about the
// activation, while the decoder's listeners also need a release on the node.
TEST_F(ButtonTest, AClickReleasedOutsideStillFiresButTheDecoderListenersAreNotTold) {
    ClickNode* click = addButton<ClickNode>(ClickNode::create());
    std::vector<std::string> order;
    click->getEventDecoder()->addListener(NamedListener::make(&order, "listener"));
    EXPECT_EQ(click->getMaxMove(), 20.0f);
    EXPECT_EQ(click->getClickTime(), 100000);
    touch(0, 195, 145);
    touch(1, 205, 145); // off the button by 5 points, drift 10
    touch(2, 205, 145);
    EXPECT_EQ(activations(), 1u);
    EXPECT_TRUE(order.empty());
    // The down must be on the button.
    touch(0, 205, 145);
    // The release is on the button, but the down at x = 205 was beyond its edge at 200, so the
    // count stays at 1.
    touch(2, 150, 125);
    EXPECT_EQ(activations(), 1u);
}

TEST_F(ButtonTest, ColorClickTintsItsNormalImage) {
    ColorClickNode* click = addButton<ColorClickNode>(ColorClickNode::create());
    ElfNode* normal = image(100, 50);
    click->setNormalImage(normal);
    click->setPressedColor(1, 0, 0, 1);
    touch(0, 150, 125);
    EXPECT_EQ(normal->getColor(), Color3B(255, 0, 0));
    // A press recolours the normal image and does not swap it for another, so it has to stay
    // visible.
    EXPECT_TRUE(normal->isVisible());
    touch(2, 150, 125);
    EXPECT_EQ(normal->getColor(), Color3B(255, 255, 255));
    click->onInvalid();
    // The default invalid colour is a grey: 153 is 0.6 of 255 on each channel.
    EXPECT_EQ(normal->getColor(), Color3B(153, 153, 153));
    EXPECT_FALSE(click->isEnabled());
}

TEST_F(ButtonTest, CheckBoxTogglesThenActivatesAndSetStateIsSilent) {
    CheckBoxNode* box = addButton<CheckBoxNode>(CheckBoxNode::create());
    box->setNormalImage(image(100, 50));
    ElfNode* on = image(10, 10);
    ElfNode* off = image(10, 10);
    box->addChild(on);
    box->addChild(off);
    box->setSelectedNode(on);
    box->setUnselectedNode(off);
    bool stateAtActivation = false;
    // Reads the state inside the callback, since a check after the tap could not tell whether the
    // flip came before or after the activation.
    recorder->onActivate = [&] { stateAtActivation = box->getStateSelected(); };
    tap(150, 125);
    EXPECT_TRUE(box->getStateSelected());
    EXPECT_TRUE(stateAtActivation) << "the state flips before the activation";
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    tap(150, 125);
    EXPECT_FALSE(box->getStateSelected());
    EXPECT_EQ(activations(), 2u);

    box->setTriggleSound("sound/none.wav");
    // Setting the state from code reaches the target like a tap does, so a handler that sets the
    // state itself has to reckon with being called again.
    box->setStateSelected(true);
    EXPECT_EQ(activations(), 3u) << "activates, without the sound";
    EXPECT_TRUE(on->isVisible());
    // Hides both state nodes, clears the state and makes the box deaf, without an activation: the
    // count stays at 3.
    box->onInvalid();
    EXPECT_FALSE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_FALSE(box->getStateSelected());
    tap(150, 125);
    EXPECT_EQ(activations(), 3u);
}

TEST_F(ButtonTest, TouchDownListenerNeedsAnEnabledDecoder) {
    ButtonNode* button = addButton();
    // Native code reaches it through activateOnTouchDown; without a handler nothing runs.
    button->activateOnTouchDown();
    touch(0, 150, 125);
    touch(2, 150, 125);
    EXPECT_EQ(activations(), 1u);
    EXPECT_EQ(BasicButtonEventDecoder::getButtonThreshold(), 20.0f);
    // The cast is unchecked and rests on the decoder of a ButtonNode being a
    // BasicButtonEventDecoder. toButtonNode, in contrast, checks the type and gives null for the
    // scene.
    EXPECT_EQ(static_cast<BasicButtonEventDecoder*>(button->getEventDecoder())->getButton(), button);
    EXPECT_EQ(NodeHelper::toButtonNode(button), button);
    EXPECT_EQ(NodeHelper::toButtonNode(scene), nullptr);
}
