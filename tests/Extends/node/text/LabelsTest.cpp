/*
 * Checks the plain text labels, from the setters down to the arguments of the bitmap renderer and
 * the pixels on the screen. Render counts show which setter calls make a new picture, document
 * elements show how attributes are converted and scaled, and a handler put in place of the
 * renderer records what the pool label sends. The convert scale factor, the loader and the
 * registered Java methods are shared state that outlives a label, so tests that change them rely
 * on TearDown or put them back themselves.
 */
#include "LabelTestSupport.h"
#include "LogCapture.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/text/BMFontNode.h"
#include "Extends/node/text/LabelNode.h"
#include "Extends/node/text/TextNode.h"
#include "Extends/node/text/basic/pool/PoolLabelTTF.h"
#include "engine/java/JniHelper.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/TextBitmapDrawer.h"
#include "engine/scene/Director.h"
#include <functional>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class LabelsTest : public elf_testing::LabelTest {};

// Pixels brighter than half on every channel.
int brightPixels(const std::vector<uint8_t>& frame) {
    // The frame holds four bytes a pixel and the fourth is not looked at. A pixel of 101, 101, 101
    // counts, one of 255, 255, 100 does not. The length must be a multiple of four, because the
    // two bytes after i are read unchecked.
    int n = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        if (frame[i] > 100 && frame[i + 1] > 100 && frame[i + 2] > 100) ++n;
    return n;
}

} // namespace

TEST_F(LabelsTest, AFrameworkLabelRendersOnlyWhenItsPictureChanges) {
    TextNode* label = TextNode::create("", "Helvetica", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getFontName(), "DejaVu Sans"); // through the font map
    // The steps run in order on one label, so a count depends on what the earlier steps left. The
    // shadow set without an update waits and is drawn together with the stroke, which makes one
    // render and not two. The fill and the removed stroke wait in the same way for the alignment
    // step. "Helvetica" maps to "DejaVu Sans", which the label already has, so that step renders
    // nothing.
    struct Step {
        const char* what;
        std::function<void()> run;
        // How much the render count must rise during this one step.
        unsigned int renders;
    } steps[] = {
        {"size of an empty label", [&] { label->setFontSize(24); }, 0},
        {"first text", [&] { label->setString("abc"); }, 1},
        {"same text", [&] { label->setString("abc"); }, 0},
        {"shadow, no update", [&] { label->enableShadow(Size(1, -1), 0.5f, 0, false); }, 0},
        {"stroke, update", [&] { label->enableStroke(Color3B(255, 0, 0), 2, true); }, 1},
        {"same stroke, update", [&] { label->enableStroke(Color3B(255, 0, 0), 2, true); }, 0},
        {"fill, no update", [&] { label->setFontFillColor(Color3B(0, 255, 0), false); }, 0},
        {"stroke off, no update", [&] { label->disableStroke(false); }, 0},
        {"same dimensions", [&] { label->setDimensions(Size()); }, 0},
        {"alignment", [&] { label->setHorizontalAlignment(2); }, 1},
        {"name mapping to the current font", [&] { label->setFontName("Helvetica"); }, 0},
        {"another font", [&] { label->setFontName("title"); }, 1},
    };
    for (auto& s : steps) {
        // Only the difference is compared, so a wrong count in one step does not spoil the steps
        // after it.
        unsigned int before = label->getRenderCount();
        s.run();
        EXPECT_EQ(label->getRenderCount() - before, s.renders) << s.what;
    }
    EXPECT_STREQ(label->getFontName(), "DejaVu Sans Mono");

    LogCapture log;
    // A null text is logged and refused, and the label keeps the text it had.
    label->setString(nullptr);
    EXPECT_TRUE(log.contains("Invalid string"));
    EXPECT_STREQ(label->getString(), "abc");

    // While the loader collects nodes a label waits for it instead of rendering.
    ElfLoader::shared()->setLoadEnable(true);
    // The queue length of 1 shows that the label has put itself in line; its text is set but no
    // picture is made yet.
    unsigned int before = label->getRenderCount();
    label->setString("later");
    EXPECT_EQ(label->getRenderCount(), before);
    EXPECT_EQ(ElfLoader::shared()->getQueueLength(), 1u);
    // Once collecting is off and the queue is worked through, the waiting label has rendered
    // exactly once. The loader is shared, so leaving it on would make the labels of later tests
    // wait as well.
    ElfLoader::shared()->setLoadEnable(false);
    ElfLoader::shared()->clean();
    EXPECT_EQ(label->getRenderCount(), before + 1);
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelsTest, TextNodeElements) {
    // TextSize 19 gives a font size of 25 at scale 1, which is then multiplied by the scale and by
    // FontSizeRate: 25 * 2 * 2 = 100 in the third case. A rate of 0 counts as 1. Dimensions are
    // scaled and a negative height there becomes 0, so "50,-3" gives 100 by 0, whereas
    // MaxDynamicWidth sets the width and leaves a negative height. In the text, "%;@0" and "%;#0"
    // stand for the round brackets, and a carriage return becomes a line feed.
    struct Case {
        float scale;
        const char* attributes;
        float fontSize;
        Size dimensions;
        // 0 is left or top, 2 is right or bottom, and 1 is what a missing attribute gives. The
        // vertical one is read under the spelling VerticlaAlign, so documents have to use it.
        int hAlign, vAlign;
        const char* text;
    } cases[] = {
        {1, R"(TextSize="19" FontSizeRate="0" Text="%;@0x%;#0")", 25, Size(), 1, 1, "(x)"},
        {1, R"(TextSize="19" Text="a&#x0D;b" VerticlaAlign="TOP" TextAlign="RIGHT")", 25, Size(), 2, 0, "a\nb"},
        {2, R"(TextSize="19" FontSizeRate="2" Dimensions="50,-3" VerticlaAlign="BOTTOM" TextAlign="LEFT")", 100,
         Size(100, 0), 0, 2, ""},
        {1, R"(TextSize="19" MaxDynamicWidth="80" AutoApostrophe="true" Text="long")", 25, Size(80, -1), 1, 1, "long"},
        {2, R"(TextSize="19" MaxDynamicWidth="80" Text="wrap")", 50, Size(160, -2), 1, 1, "wrap"},
    };
    for (auto& c : cases) {
        // The factor has to be set before build, because the attributes are scaled while the node
        // is made.
        XMLFactory::setConvertScaleFactor(c.scale);
        auto* n = build<TextNode>(std::string("<TextNode FullName=\"n\" Visible=\"true\" Scale=\"1,1\" Size=\"7,7\" "
                                              "TextFont=\"Helvetica\" ") +
                                  c.attributes + "/>");
        ASSERT_NE(n, nullptr) << c.attributes;
        EXPECT_FLOAT_EQ(n->getFontSize(), c.fontSize) << c.attributes;
        EXPECT_EQ(n->getDimensions(), c.dimensions) << c.attributes;
        EXPECT_EQ(n->getHorizontalAlignment(), c.hAlign) << c.attributes;
        EXPECT_EQ(n->getVerticalAlignment(), c.vAlign) << c.attributes;
        EXPECT_STREQ(n->getString(), c.text) << c.attributes;
        // Labels blend premultiplied text and ignore the document's size.
        EXPECT_EQ(n->getBlendFunc().src, 1u);
        EXPECT_EQ(n->getBlendFunc().dst, 771u);
        // The document asks for 7 by 7, which would be 14 by 14 at scale 2; the label must not
        // take that over.
        EXPECT_NE(n->getContentSize(), Size(7, 7) * c.scale) << c.attributes;
    }

    // Styled before the text arrives, so it renders once; the stroke is whole points.
    XMLFactory::setConvertScaleFactor(2.5f);
    auto* styled = build<TextNode>(R"(<TextNode FullName="n" Visible="true" Scale="1,1" TextFont="Helvetica" )"
                                   R"(TextSize="8" Text="hi" EnableStroke="true" StrokeSize="1" )"
                                   R"(StrokeColor="1,0,0,1" FillColor="0,0,1,1"/>)");
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->getRenderCount(), 1u);
    FontDefinition d = styled->getTextDefinition();
    EXPECT_TRUE(d.stroke.strokeEnabled);
    // StrokeSize 1 at scale 2.5 would be 2.5, and the whole number 2 is left of it.
    EXPECT_FLOAT_EQ(d.stroke.strokeSize, 2);
    EXPECT_EQ(d.stroke.strokeColor, Color3B(255, 0, 0));
    EXPECT_EQ(d.fontFillColor, Color3B(0, 0, 255));
}

TEST_F(LabelsTest, LabelNodeAndBMFontNodeElements) {
    XMLFactory::setConvertScaleFactor(2);
    // The text comes from Key, looked up in the language table, where "hello" stands for the
    // expected Chinese text. The font name "default" ends up as "DejaVu Sans".
    auto* label = build<LabelNode>(R"(<LabelNode FullName="n" Visible="true" Scale="1,1" TextFont="default" )"
                                   R"(FontSize="10" Key="hello" EnableStroke="true" StrokeSize="1" )"
                                   R"(StrokeColor="1,1,0,1" FillColor="1,1,1,1" Dimension="-5,7" )"
                                   R"(HorizontalTextAlign="LEFT" VerticalTextAlign="BOTTOM"/>)");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getFontName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    EXPECT_STREQ(label->getString(), "你好");
    // The width of -5 is replaced by 0, while the height is scaled: 7 * 2 = 14.
    EXPECT_EQ(label->getDimensions(), Size(0, 14));
    EXPECT_EQ(label->getHorizontalAlignment(), 0);
    EXPECT_EQ(label->getVerticalAlignment(), 2);
    // Stroke size 1 arrives as 4 at scale 2, so it grows by twice the scale here, unlike the
    // stroke of a TextNode.
    EXPECT_FLOAT_EQ(label->getTextDefinition().m_strokeSize, 4);
    // The node's size follows the rendered text.
    EXPECT_EQ(label->getContentSize(), label->getLabel()->getContentSize());
    EXPECT_GT(label->getContentSize().width, 0);

    XMLFactory::setConvertScaleFactor(1);
    // A key that the table does not know is shown itself, without its leading "@".
    auto* missingKey = build<LabelNode>(R"(<LabelNode FullName="n" Visible="true" Scale="1,1" TextFont="null" )"
                                        R"(FontSize="12" Key="@nokey"/>)");
    ASSERT_NE(missingKey, nullptr);
    EXPECT_STREQ(missingKey->getString(), "nokey");

    // FontPath is given without a folder and comes back with "bmfont/" in front. The key is not in
    // the table, so it serves as the text, its carriage return turned into a line feed.
    auto* score = build<BMFontNode>(R"(<BMFontNode FullName="n" Visible="true" Scale="1,1" FontPath="blocky.fnt" )"
                                    R"(DesignedWidth="0" HorizontalTextAlign="LEFT" Key="HI&#x0D;LO"/>)");
    ASSERT_NE(score, nullptr);
    EXPECT_STREQ(score->getFntFile(), "bmfont/blocky.fnt");
    EXPECT_STREQ(score->getString(), "HI\nLO");
    EXPECT_GT(score->getContentSize().width, 0);
    EXPECT_EQ(score->getContentSize(), score->getLabel()->getContentSize());
}

TEST_F(LabelsTest, ThePoolLabelHandsJavaItsTwentyFourArguments) {
    JniArgs seen;
    // The handler copies the arguments and then lets the desktop drawer make the picture, so the
    // label still gets a real size. It refers to the local seen, which is why it must be replaced
    // before the test ends.
    JniHelper::registerStaticMethod(java::kTextBitmapClass, java::kCreateTextBitmapMethod,
                                    java::kCreateTextBitmapSignature, [&](const JniArgs& args) {
                                        seen = args;
                                        return java::TextBitmapDrawer::createTextBitmapShadowStroke0(args);
                                    });
    PoolLabelTTF* label = PoolLabelTTF::create();
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getFontName(), "Helvetica"); // not mapped at creation
    label->setDimensions(Size(120, 40));
    label->setVerticalAlignment(1);
    label->setHorizontalAlignment(2);
    label->enableShadow(Size(2, 3), Color4F(0.1f, 0.2f, 0.3f, 0.4f), 1.5f, false);
    label->enableStroke(Color4F(1, 0, 0, 1), 2, false);
    label->disableStroke(false);
    label->setFontFillColor(Color4F(0.5f, 0.6f, 0.7f, 0.8f), false);
    // The styles above are set while the label has no text; this call is the one whose arguments
    // are examined.
    label->setString("pool");
    ASSERT_EQ(seen.size(), 24u);
    const float csf = Director::getInstance()->getContentScaleFactor();
    EXPECT_EQ(std::get<std::string>(seen[0]), "pool");
    // The font size was never set, so 12 is the label's own default. Sizes go out in pixels,
    // multiplied by the content scale factor and cut to whole numbers.
    EXPECT_EQ(std::get<int32_t>(seen[2]), int32_t(12 * csf));
    EXPECT_FLOAT_EQ(std::get<float>(seen[3]), 0.5f);
    EXPECT_FLOAT_EQ(std::get<float>(seen[6]), 0.8f);
    // The high hex digit carries the vertical alignment and the low one the horizontal: 3 for
    // centre and 2 for right.
    EXPECT_EQ(std::get<int32_t>(seen[7]), 0x32); // centre, right
    EXPECT_EQ(std::get<int32_t>(seen[8]), int32_t(120 * csf));
    EXPECT_EQ(std::get<int32_t>(seen[9]), int32_t(40 * csf));
    EXPECT_TRUE(std::get<bool>(seen[10]));
    EXPECT_FLOAT_EQ(std::get<float>(seen[11]), 2 * csf);
    EXPECT_FLOAT_EQ(std::get<float>(seen[12]), -3 * csf); // Java's y points down
    EXPECT_FLOAT_EQ(std::get<float>(seen[13]), 1.5f);
    // disableStroke clears the flag and the width but not the colour, so a receiver has to go by
    // the flag.
    EXPECT_FALSE(std::get<bool>(seen[14]));
    EXPECT_FLOAT_EQ(std::get<float>(seen[15]), 1.0f); // the stored stroke colour goes along
    EXPECT_FLOAT_EQ(std::get<float>(seen[19]), 0.0f); // with no width
    EXPECT_FLOAT_EQ(std::get<float>(seen[20]), 0.1f);
    EXPECT_FLOAT_EQ(std::get<float>(seen[23]), 0.4f);
    EXPECT_GT(label->getContentSize().width, 0);

    // A disabled shadow sends no offset and no blur.
    label->disableShadow(true);
    // disableShadow was called with an update, so seen now holds the arguments of a new render.
    EXPECT_FALSE(std::get<bool>(seen[10]));
    EXPECT_FLOAT_EQ(std::get<float>(seen[11]), 0.0f);
    EXPECT_FLOAT_EQ(std::get<float>(seen[12]), 0.0f);
    EXPECT_FLOAT_EQ(std::get<float>(seen[13]), 0.0f);

    LogCapture log;
    // Cleared so that the arguments of the last call cannot pass for those of a new one. An
    // unknown alignment stops before the renderer is reached, and the label drops its old picture
    // and size.
    seen.clear();
    label->setVerticalAlignment(5);
    EXPECT_TRUE(log.contains("Not supported alignment format!"));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(label->getContentSize(), Size());

    JniHelper::unregisterStaticMethod(java::kTextBitmapClass, java::kCreateTextBitmapMethod,
                                      java::kCreateTextBitmapSignature);
    // The alignment is a valid one again, so the render gets past that check and fails at the
    // lookup of the method.
    label->setVerticalAlignment(0);
    EXPECT_TRUE(log.contains("error to get methodInfo"));
    EXPECT_EQ(label->getContentSize(), Size());
    // The registrations are static and would stay missing for later tests, so the desktop methods
    // are put back.
    java::TextBitmapDrawer::registerMethods();
}

TEST_F(LabelsTest, AllThreeKindsDrawTheirText) {
    useFrame(160, 120);
    ElfScene* scene = ElfScene::create();
    // RefPtr keeps the labels alive through the loop, where removeFromParent gives up the scene's
    // hold on them.
    RefPtr<TextNode> ttf = TextNode::create("TTF", "Helvetica", 28);
    RefPtr<LabelNode> pool = LabelNode::create();
    pool->setFontSize(28);
    pool->setString("POOL");
    RefPtr<BMFontNode> bm = BMFontNode::create();
    bm->setFntFile("bmfont/blocky.fnt");
    bm->setString("BM");
    int alone[3];
    Node* nodes[3] = {ttf.get(), pool.get(), bm.get()};
    Director::getInstance()->runWithScene(scene);
    // One label at a time stands in the middle of the 160 by 120 frame, so its count cannot
    // include pixels of another. The frame is read after step, which draws it.
    for (int i = 0; i < 3; ++i) {
        nodes[i]->setPosition(Point(80, 60));
        scene->addChild(nodes[i]);
        step();
        alone[i] = brightPixels(readFrame());
        nodes[i]->removeFromParent();
        EXPECT_GT(alone[i], 30) << i;
    }
    step();
    // With the scene empty again nothing bright may be left, which shows that the counts above
    // came from the labels and not from the background.
    EXPECT_EQ(brightPixels(readFrame()), 0);
}
