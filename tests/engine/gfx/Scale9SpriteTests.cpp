/*
 * Draws nine-slice sprites into a 160 x 100 frame and checks both the layout numbers of the slices
 * and the pixels read back. The source picture gives each slice a colour of its own, so one pixel
 * tells which slice covered it. A sprite is built by framed, put on screen by show, and read by at
 * or readFrame, so pixels may be read only after show has run its step. Tests of layout or
 * displayed colour ask the slices directly and need no drawing.
 */
#include "GLFixture.h"
#include "GfxTestUtil.h"
#include "Golden.h"
#include "LogCapture.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using namespace testing_support;
using gfx_test::makeTexture;

namespace {

// A 30 x 30 frame picture: 10-point caps, each corner and edge its own colour,
// a white centre.
Color4B framePixel(int x, int y) {
    // Row 0 is the top of the picture. Anything from 20 upwards falls in the last column or row,
    // and a smaller picture just uses the first ones.
    int col = x < 10 ? 0 : x < 20 ? 1 : 2, row = y < 10 ? 0 : y < 20 ? 1 : 2;
    static const Color4B c[3][3] = {
        {{255, 0, 0, 255}, {0, 255, 255, 255}, {0, 255, 0, 255}},
        {{255, 128, 0, 255}, {255, 255, 255, 255}, {128, 0, 255, 255}},
        {{0, 0, 255, 255}, {255, 0, 255, 255}, {255, 255, 0, 255}},
    };
    return c[row][col];
}

// The same picture stored turned a quarter clockwise at (4, 2) of a 40 x 40 atlas.
Texture2D* rotatedAtlas() {
    // Works backwards from each atlas pixel to the picture pixel stored there. Atlas (33, 2) gives
    // x = 0, yTop = 29 - 29 = 0, the red top-left corner, while (4, 2) gives x = 0, yTop = 29, the
    // blue bottom-left one. Pixels outside the 30 x 30 area are dark grey, so sampling beyond the
    // frame would show.
    return makeTexture(40, 40, [](int ax, int ay) {
        int x = ay - 2, yTop = 30 - 1 - (ax - 4);
        if (x < 0 || x >= 30 || yTop < 0 || yTop >= 30) return Color4B(20, 20, 20, 255);
        return framePixel(x, yTop);
    });
}

class Scale9SpriteTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The height of 100 is built into at() and into the crop rows below; change them together.
        useFrame(160, 100);
    }
    // Hands the node to a fresh scene and steps once, so that a frame has been drawn by the time
    // the caller reads pixels.
    void show(Node* n) {
        Scene* scene = Scene::create();
        scene->addChild(n);
        Director::getInstance()->runWithScene(scene);
        step();
    }
    // Node positions count y from the bottom, read-back rows from the top: y = 84 is row 15.
    uint32_t at(int x, int yFromBottom) { return pixelAt(x, 99 - yFromBottom); }
    // The inset rect is the centre slice, which leaves caps of 30 - 10 - 10 = 10 on the far sides
    // too. With the anchor at (0, 0) a position is the lower-left corner of the box, so probe
    // points are plain sums.
    static Scale9Sprite* framed(const Size& size) {
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(makeTexture(30, 30, framePixel), Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
        s->setAnchorPoint(Point(0, 0));
        s->setContentSize(size);
        return s;
    }
};

TEST_F(Scale9SpriteTest, StretchesEdgesAndCentreKeepsCornersGolden) {
    // At (20, 15) the box covers pixels 20 to 139 across and 15 to 84 up. Probes at x = 19, x =
    // 141 and y = 86 therefore fall outside and must find the black background.
    Scale9Sprite* s = framed(Size(120, 70));
    s->setPosition(Point(20, 15));
    show(s);
    EXPECT_EQ(Renderer::getInstance()->lastFrame().drawCalls, 1u); // nine slices, one batch

    // Corners stay 10 x 10 at the four corners of the 120 x 70 box.
    struct Probe {
        int x, y;
        uint32_t c;
    } probes[] = {
        // Stretched slices are probed a texel away from their ends, where filtering blends neighbours.
        {21, 84, rgba(255, 0, 0)},     {29, 76, rgba(255, 0, 0)},   {40, 84, rgba(0, 255, 255)},
        {120, 84, rgba(0, 255, 255)},  {131, 76, rgba(0, 255, 0)},  {139, 84, rgba(0, 255, 0)},
        {25, 30, rgba(255, 128, 0)},   {25, 70, rgba(255, 128, 0)}, {80, 50, rgba(255, 255, 255)},
        {135, 50, rgba(128, 0, 255)},  {21, 16, rgba(0, 0, 255)},   {80, 20, rgba(255, 0, 255)},
        {139, 16, rgba(255, 255, 0)},  {19, 50, rgba(0, 0, 0)},     {141, 50, rgba(0, 0, 0)},
        {80, 86, rgba(0, 0, 0)},
    };
    for (auto& p : probes) EXPECT_EQ(at(p.x, p.y), p.c) << "at " << p.x << "," << p.y;

    int w = 0, h = 0;
    auto frame = readFrame(&w, &h);
    EXPECT_TRUE(matchesGolden("gfx_scale9_sprite", frame, w, h));
}

TEST_F(Scale9SpriteTest, NewContentSizeLaysTheSlicesOutAgain) {
    // A width of 10 cannot hold two caps of 10, so each is scaled by 0.5: the right one starts at
    // 5 and ends at 5 + 10 * 0.5 = 10. The height of 30 still fits, so the corner there keeps its
    // full 10.
    struct Case {
        Size size;
        // Expected extent of the top-right corner slice (x0, x1), and the bottom-left (y0, y1).
        float cornerX0, cornerX1, cornerY0, cornerY1;
    } cases[] = {
        {Size(60, 40), 50, 60, 0, 10},
        {Size(100, 30), 90, 100, 0, 10},
        {Size(10, 30), 5, 10, 0, 10},  // narrower than both caps: caps halve, no centre
        {Size(30, 0), 20, 30, 0, 0},
    };
    for (auto& c : cases) {
        Scale9Sprite* s = framed(Size(30, 30));
        s->setContentSize(c.size);
        EXPECT_EQ(s->getContentSize(), c.size);
        Sprite* tr = s->getSlice(Scale9Sprite::kTopRight);
        Sprite* bl = s->getSlice(Scale9Sprite::kBottomLeft);
        Sprite* centre = s->getSlice(Scale9Sprite::kCentre);
        // Without height there is nothing to draw, and the bottom slice has to be hidden rather
        // than left with a scale of zero.
        if (c.size.height == 0) {
            EXPECT_FALSE(bl->isVisible());
            continue;
        }
        EXPECT_FLOAT_EQ(tr->getPositionX(), c.cornerX0);
        // A corner slice is 10 points wide before scaling and its position is its lower-left
        // corner, so its far edge is position plus 10 times scale.
        EXPECT_FLOAT_EQ(tr->getPositionX() + 10 * tr->getScaleX(), c.cornerX1);
        EXPECT_FLOAT_EQ(bl->getPositionY(), c.cornerY0);
        EXPECT_FLOAT_EQ(bl->getPositionY() + 10 * bl->getScaleY(), c.cornerY1);
        EXPECT_FLOAT_EQ(tr->getPositionY() + 10 * tr->getScaleY(), c.size.height);
        // The centre exists only when width is left over after the two caps, 10 + 10. All heights
        // that get here are above 20, so width alone decides.
        EXPECT_EQ(centre->isVisible(), c.size.width > 20);
    }
}

TEST_F(Scale9SpriteTest, RotatedAtlasFrameLooksLikeThePlainPicture) {
    Scale9Sprite* plain = framed(Size(70, 45));
    // The two boxes cover x 5 to 74 and 85 to 154, so neither crop can pick up pixels of the
    // other.
    plain->setPosition(Point(5, 5));
    SpriteFrame* rotated = SpriteFrame::createWithTexture(rotatedAtlas(), Rect(4, 2, 30, 30), true, Point(), Size(30, 30));
    Scale9Sprite* turned = Scale9Sprite::createWithSpriteFrame(rotated, Rect(10, 10, 10, 10));
    ASSERT_NE(turned, nullptr);
    turned->setAnchorPoint(Point(0, 0));
    turned->setContentSize(Size(70, 45));
    turned->setPosition(Point(85, 5));
    Node* root = Node::create();
    root->addChild(plain);
    root->addChild(turned);
    show(root);
    int w = 0, h = 0;
    auto frame = readFrame(&w, &h);
    // The boxes end at y = 5 + 45 = 50 from the bottom, and crop wants the top row, hence 100 -
    // 50.
    auto a = gfx_test::crop(frame, w, 5, 100 - 50, 70, 45);
    auto b = gfx_test::crop(frame, w, 85, 100 - 50, 70, 45);
    EXPECT_LE(gfx_test::maxChannelDifference(a, b), 2);
    // Two empty crops would match each other as well, so one known pixel proves that something was
    // drawn.
    EXPECT_EQ(at(6, 48), rgba(255, 0, 0)); // sanity: the plain one drew its top-left corner
}

TEST_F(Scale9SpriteTest, ColourAndOpacityReachTheSlicesAndCascadeFromParents) {
    NodeRGBA* parent = NodeRGBA::create();
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    Scale9Sprite* s = framed(Size(60, 60));
    parent->addChild(s);
    s->setColor(Color3B(255, 128, 255));
    parent->setColor(Color3B(128, 255, 255));
    parent->setOpacity(128);
    Sprite* centre = s->getSlice(Scale9Sprite::kCentre);
    // Own and parent colours multiply per channel: red 255 * 128 / 255 = 128, green 128 * 255 /
    // 255 = 128, blue stays 255. The slice has to receive the product, not just the sprite's own
    // colour.
    EXPECT_EQ(centre->getDisplayedColor(), Color3B(128, 128, 255));
    EXPECT_EQ(centre->getDisplayedOpacity(), 128);

    // Without cascading to its children the node's own colour still shows.
    s->setCascadeColorEnabled(false);
    s->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(centre->getDisplayedColor(), Color3B(0, 255, 0));

    // Opacity and parent colour go back to full before drawing. At opacity 128 the grey would
    // blend with the black background and the probe would read darker.
    parent->setOpacity(255);
    s->setColor(Color3B(128, 128, 128));
    parent->setColor(Color3B(255, 255, 255));
    parent->setPosition(Point(10, 10));
    show(parent);
    // The box starts at (10, 10), so its centre slice covers 20 to 59 on both axes.
    EXPECT_EQ(at(40, 40), rgba(128, 128, 128)); // white centre, tinted grey
}

TEST_F(Scale9SpriteTest, MissingFrameKeepsThePictureAndCapInsetsSurviveResize) {
    // The capture has to exist before the refused call, or its message would be missed.
    LogCapture logs;
    Scale9Sprite* s = framed(Size(50, 50));
    Texture2D* before = s->getTexture();
    EXPECT_FALSE(s->setSpriteFrame(nullptr));
    EXPECT_TRUE(logs.contains("keeping the current picture"));
    EXPECT_EQ(s->getTexture(), before);
    EXPECT_EQ(s->getContentSize(), Size(50, 50));
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10));
    EXPECT_EQ(Scale9Sprite::create("gfx/no-such-picture.png"), nullptr);

    // A new picture resets the insets and size to the picture's own.
    SpriteFrame* other = SpriteFrame::createWithTexture(makeTexture(12, 6, framePixel), Rect(0, 0, 12, 6));
    EXPECT_TRUE(s->setSpriteFrame(other));
    EXPECT_EQ(s->getContentSize(), Size(12, 6));
    // Empty insets mean that no caps were chosen, and the slices then split the picture evenly: 12
    // / 3 = 4, so the right column starts at 4 + 4 = 8.
    EXPECT_EQ(s->getCapInsets(), Rect());
    EXPECT_FLOAT_EQ(s->getSlice(Scale9Sprite::kTopRight)->getPositionX(), 8); // thirds of 12
}

} // namespace
