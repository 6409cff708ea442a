/*
 * Checks the rich text label: its link items, its gradient, the arguments its styles become, and
 * its behaviour when rendering fails. A new text goes through the renderer and yields both a
 * picture and a menu of MenuItemColor items for the links, and the tests reach those items through
 * the label's link menu. Touches, colours and retain counts then show how the items of one link
 * work together. The renderer is registered in a shared table, so a test that replaces or removes
 * it has to register the desktop one again.
 */
#include "LogCapture.h"
#include "../../touch/TouchTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/text/RichLabelNode.h"
#include "Extends/node/text/basic/rich/MenuItemColor.h"
#include "Extends/node/text/basic/rich/RichLabelTTF.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Array.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/JniHelper.h"
#include "engine/java/RichLabelBitmapDrawer.h"
#include "engine/scene/Menu.h"
#include <tinyxml.h>
#include <cmath>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

// Colours in the markup are written with alpha first, so the selected one is opaque green and the
// normal one is fully transparent. The text is long enough to wrap in a narrow label.
const char* kLinkText = "[link tag=7 normal=#00000000 selected=#FF00FF00]one two three four five six[/link]";

// Gives an empty list when the label has no link menu. The pointers are borrowed from the menu, so
// they must not be used once a new text has replaced the items.
std::vector<MenuItemColor*> linkItems(RichLabelTTF* label) {
    std::vector<MenuItemColor*> out;
    Menu* menu = label->getLinkMenu();
    if (!menu || !menu->getChildren()) return out;
    for (unsigned int i = 0; i < menu->getChildren()->count(); ++i)
        if (auto* item = dynamic_cast<MenuItemColor*>(menu->getChildren()->objectAtIndex(i))) out.push_back(item);
    return out;
}

// Records the renderer's arguments and lets the desktop renderer answer.
struct RendererSpy {
    // Arguments of the latest render; empty until the first one, and overwritten by the next.
    JniArgs last;
    // The handler keeps a pointer to this object, so a spy has to stay where it was built.
    RendererSpy() {
        JniHelper::registerStaticMethod(java::kRichLabelBitmapClass, java::kCreateRichLabelBitmapMethod,
                                        java::kCreateRichLabelBitmapSignature, [this](const JniArgs& args) {
                                            last = args;
                                            return java::RichLabelBitmapDrawer::createRichLabelBitmap(args);
                                        });
    }
    // Registers the desktop renderer over the handler, which would otherwise be called with a
    // pointer to a dead spy.
    ~RendererSpy() { java::RichLabelBitmapDrawer::registerMethods(); }
};

class RichTextTest : public elf_testing::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        XMLFactory::setConvertScaleFactor(1);
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(1);
        TouchTest::TearDown();
    }
    // Returns null when the text does not parse or the factory makes no set. The document is held
    // in a member, so it stays alive after the call until the next build replaces it.
    RichLabelNode* build(const std::string& element) {
        doc.reset(XMLDocumentReader::parse(element.data(), element.size(), "rich.xml"));
        NodeSet* set = doc ? XMLFactory::getInstance()->createWithElement(doc->RootElement()) : nullptr;
        return set ? set->getRichLabelNode("n") : nullptr;
    }
    std::unique_ptr<TiXmlDocument> doc;
};

} // namespace

TEST_F(RichTextTest, LinkItemsComeWithANewTextAndOnlyMoveOnAStyleChange) {
    RefPtr<RichLabelTTF> label = RichLabelTTF::create();
    label->setLinkTarget(7, CallFunc::create([] {})); // no links yet: nothing to attach to
    EXPECT_EQ(label->getLinkMenu(), nullptr);
    label->setDimensions(Size(300, 0));
    label->setString("see [link tag=7]this[/link] and [link tag=9 normal=#40FF0000]that[/link]");
    Menu* menu = label->getLinkMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), -1);
    std::vector<MenuItemColor*> items = linkItems(label.get());
    ASSERT_EQ(items.size(), 2u);
    // Items carry the tag from the markup plus 0x80000, so link 7 has to be looked up as 0x80007
    // in the menu.
    EXPECT_EQ(items[0]->getTag(), 7 + 0x80000);
    EXPECT_EQ(items[1]->getTag(), 9 + 0x80000);
    // #40FF0000 is alpha 0x40 followed by red 255, while Color4B takes its alpha last.
    EXPECT_EQ(items[1]->getNormalColor(), Color4B(255, 0, 0, 0x40));
    EXPECT_EQ(items[1]->getBlendFunc().src, 1u);
    EXPECT_EQ(items[1]->getBlendFunc().dst, 771u);

    // A style change renders again and moves the menu to the new padding; the items stay.
    const unsigned int renders = label->getRenderCount();
    const Point before = menu->getPosition();
    label->enableStroke(Color4F(0, 0, 0, 1), 6, true);
    EXPECT_EQ(label->getRenderCount(), renders + 1);
    EXPECT_EQ(label->getLinkMenu(), menu);
    // The same pointer means the item was kept and not rebuilt, so a target attached to it is not
    // lost by a style change.
    EXPECT_EQ(linkItems(label.get())[0], items[0]);
    EXPECT_NE(menu->getPosition(), before);

    // Only alpha of the fill changes: still a change.
    label->setFontFillColor(Color4F(1, 1, 1, 0.5f), true);
    EXPECT_EQ(label->getRenderCount(), renders + 2);
    // Setting an equal text does not render, even when it is the label's own string that is passed
    // back.
    label->setString(label->getString());
    EXPECT_EQ(label->getRenderCount(), renders + 2);

    // A new text without links takes the old rectangles with it.
    label->setString("no links here");
    EXPECT_EQ(label->getLinkMenu(), nullptr);

    LogCapture log;
    label->setString(nullptr);
    EXPECT_TRUE(log.contains("Invalid string"));
    EXPECT_STREQ(label->getString(), "no links here");
}

TEST_F(RichTextTest, ALinkOverTwoLinesLightsAsOneAndATapRunsItsAction) {
    RichLabelNode* node = RichLabelNode::create();
    // At this size the six words do not fit into a width of 90, so the one link is split over
    // several items.
    node->setFontSize(20);
    node->setDimensions(Size(90, 0));
    node->setString(kLinkText);
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(Point(0, 0));
    scene->addChild(node);
    step();
    std::vector<MenuItemColor*> items = linkItems(node->getLabel());
    ASSERT_GE(items.size(), 2u);

    int taps = 0;
    RefPtr<CallFunc> first = CallFunc::create([] {});
    node->setLinkTarget(7, first.get());
    // Taken while the items hold the action. Each item of the link retains it once, so replacing
    // it must lower the count by the number of items: with two items, by 2.
    const unsigned int held = first->retainCount();
    node->setLinkTarget(7, CallFunc::create([&] { ++taps; }));
    EXPECT_EQ(first->retainCount(), held - unsigned(items.size())); // the earlier action was let go

    // The point is worked out in world space, because the anchor and the position of the node move
    // the item away from its local coordinates.
    const Point centre = items[0]->convertToWorldSpace(Point(items[0]->getContentSize().width / 2,
                                                             items[0]->getContentSize().height / 2));
    // Touching the first item must light all items of the link. The call with 2 ends the touch,
    // and the action runs once for the tap and not once for each item.
    touch(0, centre.x, centre.y);
    for (MenuItemColor* item : items) {
        EXPECT_TRUE(item->isSelected());
        EXPECT_EQ(item->getCurrentColor(), Color4B(0, 255, 0, 255));
    }
    touch(2, centre.x, centre.y);
    EXPECT_EQ(taps, 1);
    for (MenuItemColor* item : items) EXPECT_FALSE(item->isSelected());

    // Off the scene the label lets go of its stand-in parent.
    RefPtr<RichLabelNode> keep(node);
    node->removeFromParent();
    EXPECT_EQ(node->getLabel()->getParent(), nullptr);
}

TEST_F(RichTextTest, GradientCornersFollowTheVector) {
    // Cuts the fraction off instead of rounding, so far, about 0.854, gives 217 and near, about
    // 0.146, gives 37.
    auto t = [](float v) { return uint8_t(v * 255.0f); };
    const float far = (1.4142135f + 1) / 2.828427f, near = (1.4142135f - 1) / 2.828427f;
    struct Case {
        Point vector;
        // When true the gradient runs through its full range between the corners, 255 to 0. When
        // false it is spread wider, and the corners reach only 217 and 37. A vector of zero length
        // or with a NaN part gives no direction, so the start colour fills all corners.
        bool compressed;
        uint8_t top, bottom; // red at the top and bottom corners (start red 255, end red 0)
    } cases[] = {
        {Point(0, -1), true, 255, 0},
        {Point(0, -1), false, t(far), t(near)},
        {Point(0, 0), true, 255, 255},
        {Point(NAN, 1), true, 255, 255},
    };
    for (auto& c : cases) {
        RefPtr<RichLabelTTF> label = RichLabelTTF::create();
        label->setCompressedInterpolation(c.compressed);
        label->setColor(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 0), c.vector);
        const V3F_C4B_T2F_Quad& q = label->getQuad();
        EXPECT_EQ(q.tl.colors.r, c.top) << c.vector.x << "," << c.vector.y << " " << c.compressed;
        EXPECT_EQ(q.tr.colors.r, c.top);
        EXPECT_EQ(q.bl.colors.r, c.bottom);
        EXPECT_EQ(q.br.colors.r, c.bottom);
    }
}

TEST_F(RichTextTest, MenuItemColorCreateFormsAndStates) {
    const Color4B c1(1, 1, 1, 1), c2(2, 2, 2, 2), c3(3, 3, 3, 3), c4(4, 4, 4, 4), none(0, 0, 0, 0);
    // The place of the second colour changes with the number of arguments. With two it is the
    // selected colour; with three or four it is the focused one and the third is the selected one.
    // Colours not given are all zero.
    struct Case {
        MenuItemColor* item;
        Color4B normal, selected, focused, disabled;
    } cases[] = {
        {MenuItemColor::create(c1), c1, none, none, none},
        {MenuItemColor::create(c1, c2), c1, c2, none, none},
        {MenuItemColor::create(c1, c2, c3), c1, c3, c2, none},
        {MenuItemColor::create(c1, c2, c3, c4), c1, c3, c2, c4},
    };
    for (auto& c : cases) {
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(c.item->getNormalColor(), c.normal);
        EXPECT_EQ(c.item->getSelectedColor(), c.selected);
        EXPECT_EQ(c.item->getFocusedColor(), c.focused);
        EXPECT_EQ(c.item->getDisabledColor(), c.disabled);
    }
    MenuItemColor* item = cases[3].item;
    EXPECT_EQ(item->getCurrentColor(), c1);
    // The item is never enabled again, yet focus and then selection change its colour: the latest
    // state call decides, not the disabled state.
    item->setEnabled(false);
    EXPECT_EQ(item->getCurrentColor(), c4);
    item->setFocus(true);
    EXPECT_EQ(item->getCurrentColor(), c2);
    item->selected();
    EXPECT_EQ(item->getCurrentColor(), c3);
    // The displayed opacity follows the alpha of the current colour, which is 3 in c3.
    EXPECT_EQ(item->getDisplayedOpacity(), 3);
}

TEST_F(RichTextTest, DocumentStylesReachTheRendererScaled) {
    // The spy has to be in place before build, because the one render happens while the node is
    // made.
    RendererSpy spy;
    XMLFactory::setConvertScaleFactor(2);
    RichLabelNode* node = build(
        R"(<RichLabelNode FullName="n" Visible="true" Scale="1,1" FontName="default" FontSize="10" )"
        R"(EnableShadow="true" ShadowOffset="2,3" ShadowColor="0,0,0,1" EnableStroke="true" StrokeSize="1" )"
        R"(StrokeColor="1,0,0,1" EnableGradient="true" GradientStartColor="1,1,1,1" GradientEndColor="0,0,0,0" )"
        R"(GradientAlongVector="0,-1" FillColor="1,1,0,1" Dimension="100,0" HorizontalTextAlign="LEFT" )"
        R"(VerticalTextAlign="TOP" IsTextUseful="true" Text="%;@0x%;#0"/>)");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getString(), "(x)");
    EXPECT_EQ(node->getLabel()->getRenderCount(), 1u);
    // The definition comes as a pointer that the caller has to free, hence the unique_ptr.
    std::unique_ptr<_FontDefinition> d(node->getTextDefinition());
    EXPECT_FLOAT_EQ(d->m_shadowOffset.width, 4);
    // The document's 3 is scaled to 6 and its sign is turned. The renderer gets it turned once
    // more, so argument 12 is positive again.
    EXPECT_FLOAT_EQ(d->m_shadowOffset.height, -6);
    EXPECT_FLOAT_EQ(d->m_shadowBlur, 1);
    EXPECT_FLOAT_EQ(d->m_strokeSize, 4);
    EXPECT_FLOAT_EQ(d->m_fontSize, 20);
    // The vector is scaled like a length, from -1 to -2; its direction stays the same.
    EXPECT_EQ(node->getLabel()->getVector(), Point(0, -2));

    ASSERT_EQ(spy.last.size(), 22u);
    const float csf = Director::getInstance()->getContentScaleFactor();
    EXPECT_EQ(std::get<std::string>(spy.last[0]), "(x)");
    // Top and left, one hex digit each, with the vertical one in front.
    EXPECT_EQ(std::get<int32_t>(spy.last[7]), 0x11);
    EXPECT_FLOAT_EQ(std::get<float>(spy.last[12]), 6 * csf); // y negated for the renderer
    EXPECT_EQ(std::get<int32_t>(spy.last[13]), -1);
    EXPECT_FLOAT_EQ(std::get<float>(spy.last[20]), 4 * csf);
    EXPECT_FLOAT_EQ(std::get<float>(spy.last[21]), csf);
}

TEST_F(RichTextTest, AMissingRendererOrAlignmentLeavesAnEmptyLabelWithoutLinks) {
    LogCapture log;
    RefPtr<RichLabelTTF> label = RichLabelTTF::create();
    // Setting a bad alignment is not refused by the setter's caller here; the label stays empty
    // once the text asks for a picture.
    label->setVerticalAlignment(7);
    label->setString(kLinkText);
    EXPECT_TRUE(log.contains("Not supported alignment format!"));
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getLinkMenu(), nullptr);

    // Markup the renderer cannot read: an empty label, no links left over.
    label->setVerticalAlignment(0);
    // A text with a working link comes first, so that the missing menu after the broken markup
    // shows that the old links were removed.
    label->setString("[link tag=1]x[/link]");
    ASSERT_NE(label->getLinkMenu(), nullptr);
    label->setString("[link tag=1]unclosed");
    EXPECT_TRUE(log.contains("RichLabelBitmap: refusing markup"));
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getLinkMenu(), nullptr);

    JniHelper::unregisterClass(java::kRichLabelBitmapClass);
    // The text differs from the one before, since an equal text would not reach the renderer at
    // all. With the class gone the lookup fails and no links are made.
    label->setString("[link tag=2]y[/link]");
    EXPECT_TRUE(log.contains("error to get methodInfo"));
    EXPECT_EQ(label->getLinkMenu(), nullptr);
    // Later tests need the desktop renderer, so the class is registered again.
    java::RichLabelBitmapDrawer::registerMethods();
}
