/*
 * Checks labels both by picture and by bookkeeping. The golden tests call show() for a frame and a
 * scene, add a label, step once so that it is drawn, and compare the frame read back with a stored
 * image. The others watch when a label renders again, which objects a texture leaves alive, and
 * how null text and the content scale factor are handled. That factor belongs to the shared
 * Director, so the teardown sets it back to 1.
 */
#include "GLFixture.h"
#include "Golden.h"
#include "LogCapture.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <cmath>
#include <string>

using namespace engine;
using namespace testing_support;

class LabelTest : public GLTest {
protected:
    void TearDown() override {
        Director::getInstance()->setContentScaleFactor(1);
        GLTest::TearDown();
    }
    Scene* show(int w, int h) {
        useFrame(w, h);
        // The clear colour is part of the golden images; changing it or the frame size means new
        // images for the tests that call show().
        Director::getInstance()->setClearColor(0.2f, 0.25f, 0.3f, 1);
        Scene* s = Scene::create();
        Director::getInstance()->runWithScene(s);
        return s;
    }
    ::testing::AssertionResult golden(const char* name) {
        // Reads the frame as last drawn, so step() has to come first.
        int w = 0, h = 0;
        auto px = readFrame(&w, &h);
        return matchesGolden(name, px, w, h);
    }
};

TEST_F(LabelTest, StrokeAndShadowGolden) {
    Scene* s = show(240, 80);
    LabelTTF* label = LabelTTF::create("Shadow", "DejaVu Sans", 40);
    ASSERT_NE(label, nullptr);
    // The first two effects are only stored, and the true passed with the shadow renders them all
    // together.
    label->setFontFillColor(Color3B(255, 220, 40), false);
    label->enableStroke(Color3B(30, 60, 200), 4, false);
    label->enableShadow(Size(5, -5), 0.8f, 2, true);
    label->setPosition(Point(120, 40));
    s->addChild(label);
    step();
    EXPECT_TRUE(golden("text_stroke_shadow"));
}

TEST_F(LabelTest, CJKParagraphGolden) {
    Scene* s = show(240, 160);
    const char* text = "\u6625\u7720\u4e0d\u89c9\u6653\uff0c\u5904\u5904\u95fb\u557c\u9e1f\u3002"
                       "\u591c\u6765\u98ce\u96e8\u58f0\uff0c\u82b1\u843d\u77e5\u591a\u5c11\u3002"
                       "Tang 701\u5e74";
    // A height of 0 leaves the box open downwards, so the text wraps at 200 and grows as tall as
    // it needs.
    LabelTTF* label = LabelTTF::create(text, "WenQuanYi Micro Hei", 22, Size(200, 0), TextHAlignment::LEFT);
    ASSERT_NE(label, nullptr);
    LabelTTF* oneLine = LabelTTF::create("\u6625", "WenQuanYi Micro Hei", 22);
    // Several lines of one line's height each, within the width.
    float lines = label->getContentSize().height / oneLine->getContentSize().height;
    EXPECT_NEAR(lines, std::round(lines), 0.01f);
    // The 24 full-width characters at 22 each take about 528, more than two lines of 200 can hold.
    EXPECT_GE(lines, 3);
    EXPECT_EQ(label->getContentSize().width, 200);
    label->setPosition(Point(120, 80));
    s->addChild(label);
    step();
    EXPECT_TRUE(golden("text_cjk_paragraph"));
}

TEST_F(LabelTest, BitmapFontGolden) {
    Scene* s = show(200, 80);
    // The text brings together letters and digits from different font pages, the kerned pair AV
    // and two centred lines of unequal length.
    LabelBMFont* label = LabelBMFont::create("HELLO WORLD\n2024! AV", "text/bmfont/blocky.fnt", 0,
                                             TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 160, 60));
    label->setPosition(Point(100, 40));
    s->addChild(label);
    step();
    EXPECT_TRUE(golden("text_bmfont"));
}

TEST_F(LabelTest, UnchangedValuesAndEmptyStringsDoNotRender) {
    LabelTTF* label = LabelTTF::create("same", "DejaVu Sans", 20);
    unsigned int renders = label->getRenderCount();
    Texture2D* texture = label->getTexture();
    // Each setter gets the value the label already has, defaults included, so neither the render
    // count nor the texture may change.
    label->setString("same");
    label->setFontSize(20);
    label->setDimensions(Size());
    label->setFontFillColor(ccWHITE);
    EXPECT_EQ(label->getRenderCount(), renders);
    EXPECT_EQ(label->getTexture(), texture);
    // Effects stored without update wait for the next render.
    label->enableStroke(ccRED, 2, false);
    EXPECT_EQ(label->getRenderCount(), renders);
    label->setString("other");
    // One render picks up the new string together with the stroke stored before it.
    EXPECT_EQ(label->getRenderCount(), renders + 1);
    EXPECT_NE(label->getTexture(), texture);

    LabelTTF* empty = LabelTTF::create("", "DejaVu Sans", 20);
    renders = empty->getRenderCount();
    // With no text there is nothing to render, but the new size must still be stored for later.
    empty->setFontSize(30);
    empty->setHorizontalAlignment(TextHAlignment::RIGHT);
    EXPECT_EQ(empty->getRenderCount(), renders);
    EXPECT_EQ(empty->getFontSize(), 30);
    EXPECT_EQ(empty->getContentSize().width, 0);
}

// A label's pixels go straight into its texture: no scratch image is left in
// the autorelease pool until the end of the frame (a screen making a thousand
// labels in one frame held a thousand copies of their pixels).
TEST_F(LabelTest, TextAndImageTexturesLeaveNoScratchObjectsForThePool) {
    RefPtr<Texture2D> warm = RefPtr<Texture2D>::adopt(new Texture2D()); // the font's first use keeps objects
    ASSERT_TRUE(warm->initWithString("no copy", "DejaVu Sans", 20));
    // Taken after the warm-up, so what the font keeps from its first use is already counted.
    const long before = Ref::liveObjectCount();
    RefPtr<Texture2D> text = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(text->initWithString("no copy", "DejaVu Sans", 20));
    EXPECT_GT(text->getPixelsWide(), 0u);
    // Only the new texture itself may be added. The pool is not drained within the test, so a
    // scratch image left to it would still be alive and raise the count.
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);

    Texture2D* image = TextureCache::getInstance()->addImage(std::string(ELF_SOURCE_DIR) + "/samples/showcase/images/background.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);
    // Takes the image out of the shared cache, so later tests do not find it there.
    TextureCache::getInstance()->removeTexture(image);
}

TEST_F(LabelTest, NullStringIsRefusedAndKeepsTheText) {
    LabelTTF* label = LabelTTF::create("kept", "DejaVu Sans", 20);
    LogCapture logs;
    label->setString(nullptr);
    EXPECT_TRUE(logs.contains("Invalid string"));
    // Compares the characters, not the pointers: the refused null must leave the old text in
    // place.
    EXPECT_STREQ(label->getString(), "kept");
}

TEST_F(LabelTest, RendersAtTheContentScaleFactorWithTheSameSizeInPoints) {
    LabelTTF* normal = LabelTTF::create("Scale", "DejaVu Sans", 20);
    Size points = normal->getContentSize();
    float pixels = normal->getTexture()->getContentSizeInPixels().width;
    // The first label is made and measured before the factor changes, so it serves as the
    // reference at scale 1.
    Director::getInstance()->setContentScaleFactor(2);
    LabelTTF* sharp = LabelTTF::create("Scale", "DejaVu Sans", 20);
    EXPECT_NEAR(sharp->getContentSize().width, points.width, 1.0f);
    EXPECT_NEAR(sharp->getContentSize().height, points.height, 1.0f);
    // Twice the pixels for the same size in points. Glyph sizes round differently at the doubled
    // font size, hence the tolerances.
    EXPECT_NEAR(sharp->getTexture()->getContentSizeInPixels().width, 2 * pixels, 2.0f);
}
