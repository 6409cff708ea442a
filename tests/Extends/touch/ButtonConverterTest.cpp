/*
 * Builds nodes from small XML layouts and checks what the converter made of present and absent
 * attributes. Each test passes a layout string to build, which parses it, lets the factory create
 * the nodes and hangs the root in the scene. The nodes are then fetched from the NodeSet by their
 * FullName and concrete type. The first test also taps its buttons, which is why the root must be
 * in the scene.
 */
#include "ButtonTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/CheckBoxNode.h"
#include "Extends/node/ClickNode.h"
#include "Extends/node/ColorClickNode.h"
#include "Extends/node/ElfGrayNode.h"
#include "Extends/node/HoldNode.h"
#include "Extends/utils/NodeHelper.h"
#include "app/TriggerAdapter.h"

#include <memory>
#include <tinyxml.h>

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

class ButtonConverter : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // The scale factor is static. At 1 the lengths in a layout can be compared with node
        // values as they are written.
        XMLFactory::setConvertScaleFactor(1.0f);
    }
    // Gives null when the text does not parse, so callers assert on the result before they use it.
    // A root node, if there is one, joins the scene and can be touched from then on.
    NodeSet* build(const std::string& xml) {
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "buttons.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set && set->getRootCCNode()) scene->addChild(set->getRootCCNode());
        return set;
    }
    // Owns the parsed document until the next build or the end of the test, so its elements stay
    // valid while the body runs.
    std::unique_ptr<TiXmlDocument> doc;
};

// Spliced into the middle of a tag without spaces at its ends, so the text around it has to supply
// them. The anchor (0,0) makes Position the lower left corner of a node.
const char* kCommon = R"(Visible="true" Scale="1,1" AnchorPosition="0,0")";

} // namespace

TEST_F(ButtonConverter, AButtonWithoutTouchEnableIsGreyAndDeaf) {
    // The outer node fills the scene and is centred. The button "off" therefore starts at
    // (240-140, 160-60) = (100,100), and "on", which has no Position, starts at the centre
    // (240,160).
    NodeSet* set = build(std::string("<ElfNode Visible=\"true\" Scale=\"1,1\" Size=\"480,320\" AnchorPosition=\"0.5,0.5\">") +
                         "<ButtonNode FullName=\"off\" NormalResid=\"image/red.png\" " + kCommon + " Position=\"-140,-60\"/>" +
                         "<ButtonNode FullName=\"on\" NormalResid=\"image/red.png\" PressedResid=\"image/cell.png\" "
                         "InvalidResid=\"image/tile.png\" TouchEnable=\"true\" BlendSrc=\"770\" BlendDst=\"1\" " +
                         kCommon + "/></ElfNode>");
    ASSERT_NE(set, nullptr);
    ButtonNode* off = set->getButtonNode("off");
    ButtonNode* on = set->getButtonNode("on");
    ASSERT_NE(off, nullptr);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(off->getContentSize(), Size(20, 10)) << "no Size: the normal image's";
    EXPECT_FALSE(off->isEnabled());
    EXPECT_FALSE(off->getTouchEnable());
    // The cast tells a generated grey copy from a plain picture node. The same cast on the other
    // button must give null, because that layout names an invalid picture.
    auto* grey = dynamic_cast<ElfGrayNode*>(off->getDisabledImage());
    ASSERT_NE(grey, nullptr) << "no usable invalid picture: a grey copy of the normal one";
    EXPECT_STREQ(grey->getResid(), "image/red.png");
    EXPECT_TRUE(grey->isVisible());
    EXPECT_FALSE(off->getNormalImage()->isVisible());
    // Without BlendSrc and BlendDst, both factors are 0 on all three images, the generated grey
    // one included.
    for (Node* image : {off->getNormalImage(), off->getSelectedImage(), off->getDisabledImage()}) {
        const BlendFunc bf = static_cast<ElfNode*>(image)->getBlendFunc();
        EXPECT_EQ(bf.src, 0u);
        EXPECT_EQ(bf.dst, 0u);
    }
    EXPECT_TRUE(off->getTouchGiveUpOnMoveOrOutOfRange());
    EXPECT_EQ(off->getPriorityLevel(), 0) << "no PriorityLevel: 0";

    EXPECT_TRUE(on->isEnabled());
    EXPECT_EQ(dynamic_cast<ElfGrayNode*>(on->getDisabledImage()), nullptr);
    EXPECT_STREQ(static_cast<ElfNode*>(on->getDisabledImage())->getResid(), "image/tile.png");
    EXPECT_STREQ(static_cast<ElfNode*>(on->getSelectedImage())->getResid(), "image/cell.png");
    EXPECT_EQ(static_cast<ElfNode*>(on->getNormalImage())->getBlendFunc().src, 770u);

    // The disabled button takes no touch; the enabled one in the middle does.
    off->setTarget(recorder.get(), menu_selector(Recorder::activated));
    on->setTarget(recorder.get(), menu_selector(Recorder::activated));
    // This is (110,105), the middle of the 20 x 10 button. Both buttons report to one recorder, so
    // a count of 0 shows that neither fired.
    tap(240 - 140 + 10, 160 - 60 + 5);
    EXPECT_EQ(activations(), 0u);
    tap(250, 165);
    EXPECT_EQ(activations(), 1u);
}

// A child becomes the normal, pressed or invalid image by its Name, with or without a leading "#".
// Another name, such as "label", leaves it an ordinary child.
TEST_F(ButtonConverter, ClickChildrenTakeTheirRolesByName) {
    NodeSet* set = build(std::string("<ClickNode FullName=\"c\" MaxMove=\"20\" ClickTime=\"300\" Size=\"100,50\" ") +
                         kCommon + ">" +
                         "<ElfNode Name=\"#normal\" Size=\"10,10\" AnchorPosition=\"0.5,0.5\" Visible=\"true\"/>" +
                         "<ElfNode Name=\"pressed\" Size=\"10,10\" AnchorPosition=\"1,1\"/>" +
                         "<ElfNode Name=\"#invalid\" Size=\"10,10\"/>" +
                         "<ElfNode Name=\"label\" Size=\"10,10\" Z=\"3\"/></ClickNode>");
    ASSERT_NE(set, nullptr);
    ClickNode* click = set->getClickNode("c");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->getMaxMove(), 100.0f) << "a layout never asks for less than 100";
    EXPECT_EQ(click->getClickTime(), 300);
    // The normal image is only 10 x 10, yet it does not shrink the 100 x 50 given in the layout.
    EXPECT_EQ(click->getContentSize(), Size(100, 50)) << "the node keeps its size";
    ASSERT_NE(click->getNormalImage(), nullptr);
    EXPECT_EQ(click->getNormalImage()->getAnchorPoint(), Point(0.5f, 0.5f));
    // The anchor (1,1) is the telling one: it shows that the layout's anchor survives when the
    // child takes its role, and is not replaced by the centre.
    EXPECT_EQ(click->getSelectedImage()->getAnchorPoint(), Point(1, 1));
    EXPECT_NE(click->getDisabledImage(), nullptr);
    // Three images and the label. An image added once as a child and again through its role would
    // spoil this count.
    EXPECT_EQ(click->getChildrenCount(), 4u) << "each child attached once";
    EXPECT_EQ(click->getNormalImage()->getTag(), 1);
    // The layout has no TouchEnable here either, but a click node stays enabled where a ButtonNode
    // is disabled.
    EXPECT_TRUE(click->isEnabled());
}

TEST_F(ButtonConverter, ColorsRepeatWhenAbsentAndCheckBoxesReadTheirState) {
    NodeSet* set = build(std::string("<ElfNode Visible=\"true\" Scale=\"1,1\">") +
                         "<ColorClickNode FullName=\"a\" NormalColor=\"0.5,0.5,0.5,1\" " + kCommon + "/>" +
                         "<ColorClickNode FullName=\"b\" PressedColor=\"1,0,0,1\" " + kCommon + "/>" +
                         "<CheckBoxNode FullName=\"box\" Size=\"40,40\" " + kCommon + ">" +
                         "<ElfNode Name=\"#selected\" Visible=\"true\"/><ElfNode Name=\"unselected\"/></CheckBoxNode>" +
                         "<HoldNode FullName=\"h\" " + kCommon + "/></ElfNode>");
    ASSERT_NE(set, nullptr);
    ColorClickNode* a = set->getColorClickNode("a");
    ColorClickNode* b = set->getColorClickNode("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Colours fall back in the order normal, pressed, invalid. Node "a" gives only the normal one,
    // so grey runs through all three. Node "b" gives only the pressed one: normal falls back to
    // white and invalid repeats the red.
    EXPECT_EQ(a->getPressedColor(), Color4F(0.5f, 0.5f, 0.5f, 1)) << "an absent colour repeats the one before";
    EXPECT_EQ(a->getInvalidColor(), Color4F(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(b->getNormalColor(), Color4F(1, 1, 1, 1));
    EXPECT_EQ(b->getInvalidColor(), Color4F(1, 0, 0, 1));
    EXPECT_EQ(set->getClickNode("a"), a) << "a colour click node is a click node";

    CheckBoxNode* box = set->getCheckBoxNode("box");
    ASSERT_NE(box, nullptr);
    // No attribute of the box states this. With its "#selected" child marked visible, the box
    // comes out selected.
    EXPECT_TRUE(box->getStateSelected());
    ASSERT_NE(box->getSelectedNode(), nullptr);
    ASSERT_NE(box->getUnselectedNode(), nullptr);
    EXPECT_EQ(box->getSelectedNode()->getParent(), box);
    EXPECT_EQ(box->getChildrenCount(), 2u);

    HoldNode* hold = set->getHoldNode("h");
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->getHoldTime(), 0);
    EXPECT_EQ(hold->getMaxMove(), 0.0f);
    // The name exists but belongs to another type. The lookup answers null, not a wrongly typed
    // pointer.
    EXPECT_EQ(set->getButtonNode("h"), nullptr);
}
