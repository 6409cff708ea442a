/*
 * Draws small scenes through the Director and checks them in two ways: by the draw call and quad
 * counts the Renderer kept for its last frame, and by pixels read back from that frame. Each test
 * starts a scene with show(), adds nodes to it and calls step() before looking, because a change
 * to a node shows only in a frame drawn after it. The tests that read pixels also fix the frame
 * size with useFrame() before they build the scene, so that positions can be worked out by hand.
 */
#include "GLFixture.h"
#include "Golden.h"
#include "TestImages.h"
#include "engine/view/GLView.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using namespace testing_support;

class RenderTest : public GLTest {
protected:
    Scene* show() {
        Scene* s = Scene::create();
        Director::getInstance()->runWithScene(s);
        return s;
    }
    // Reads the figures of the last finished frame, so the count is stale until step() has run
    // after a change to the scene.
    unsigned int draws() { return Renderer::getInstance()->lastFrame().drawCalls; }
};

// Draws a node at draw time with raw GL state changes, as clip nodes do.
struct ScissorNode : Node {
    // When this is false, visit() still switches the scissor off twice; that repeats the state
    // already set, and the batch test expects it to cost no draw call.
    bool enable = true;
    // The scissor is set before Node::visit() so that it holds for the children, and reset
    // afterwards so that siblings drawn later are not clipped.
    void visit() override {
        gl::enableScissor(enable);
        if (enable) Director::getInstance()->getOpenGLView()->setScissorInPoints(0, 0, 1000, 1000);
        Node::visit();
        gl::enableScissor(false);
    }
};

// Rotation, texture rect and z-order differ between the 200 sprites, so a single draw call means
// that none of them may break a batch.
TEST_F(RenderTest, SpritesOfOneTextureDrawInOneCall) {
    Scene* s = show();
    Texture2D* tex = quadrantTexture(16, 16, rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255), rgba(255, 255, 0));
    for (int i = 0; i < 200; ++i) {
        Sprite* sp = Sprite::createWithTexture(tex, Rect(i % 2 ? 8 : 0, 0, 8, 8));
        // Lays out 20 columns and 10 rows, 20 points apart: i = 45 is column 5, row 2, at (110,
        // 50). The integer division must come before the cast to float, or rows would slant.
        sp->setPosition(Point(float(i % 20) * 20 + 10, float(i / 20) * 20 + 10));
        sp->setRotation(float(i));
        s->addChild(sp, i % 3); // z-order changes draw order, not texture
    }
    step();
    EXPECT_EQ(draws(), 1u);
    EXPECT_EQ(Renderer::getInstance()->lastFrame().quads, 200u);
}

TEST_F(RenderTest, AlternatingTexturesDrawOncePerRun) {
    Scene* s = show();
    // The RefPtrs keep both textures alive through removeAllChildren() below, when no sprite uses
    // them.
    RefPtr<Texture2D> a = solidTexture(4, 4, rgba(255, 0, 0));
    RefPtr<Texture2D> b = solidTexture(4, 4, rgba(0, 255, 0));
    // With equal z the sprites draw in the order they were added, so the texture changes at each
    // one: a, b, a, b and so on, ten runs of one quad.
    for (int i = 0; i < 10; ++i) {
        Sprite* sp = Sprite::createWithTexture(i % 2 ? b.get() : a.get());
        sp->setPosition(Point(float(i) * 10 + 5, 5));
        s->addChild(sp);
    }
    step();
    EXPECT_EQ(draws(), 10u);
    // Same textures grouped by z: two runs.
    s->removeAllChildren();
    for (int i = 0; i < 10; ++i) {
        Sprite* sp = Sprite::createWithTexture(i % 2 ? b.get() : a.get());
        // Sprites are still added alternately; only sorting by z brings the five of texture a
        // ahead of the five of texture b.
        s->addChild(sp, i % 2);
    }
    step();
    EXPECT_EQ(draws(), 2u);
}

TEST_F(RenderTest, BlendAndScissorChangesSplitBatches) {
    Scene* s = show();
    Texture2D* tex = solidTexture(4, 4, rgba(255, 255, 255));
    Sprite* first = Sprite::createWithTexture(tex);
    s->addChild(first);
    auto* clip = new ScissorNode();
    clip->autorelease();
    s->addChild(clip);
    clip->addChild(Sprite::createWithTexture(tex));
    s->addChild(Sprite::createWithTexture(tex));
    step();
    EXPECT_EQ(draws(), 3u); // before, inside and after the scissor
    // Now the three sprites share texture, blending and scissor state again, so they fall back
    // into one batch.
    clip->enable = false;
    step();
    EXPECT_EQ(draws(), 1u);
    // Added last, so the three plain sprites form the first batch and the changed blend function
    // starts the second, although the texture is the same.
    Sprite* additive = Sprite::createWithTexture(tex);
    additive->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE});
    s->addChild(additive);
    step();
    EXPECT_EQ(draws(), 2u);
}

TEST_F(RenderTest, SpriteOrientationFlipAndColour) {
    useFrame(64, 64);
    Scene* s = show();
    Texture2D* tex = quadrantTexture(32, 32, rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255), rgba(255, 255, 0));
    Sprite* sp = Sprite::createWithTexture(tex);
    // The 32x32 sprite is centred in the 64x64 frame and covers 16 to 48 on both axes, so 24 and
    // 40 are the middles of its quadrants.
    sp->setPosition(Point(32, 32));
    s->addChild(sp);
    step();
    // Image top-left lands at the screen's top-left.
    EXPECT_EQ(pixelAt(24, 24), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(40, 24), rgba(0, 255, 0));
    EXPECT_EQ(pixelAt(24, 40), rgba(0, 0, 255));
    EXPECT_EQ(pixelAt(40, 40), rgba(255, 255, 0));
    sp->setFlipX(true);
    step();
    EXPECT_EQ(pixelAt(24, 24), rgba(0, 255, 0));
    // Undone before the vertical flip, so that each flip is checked alone: green comes from the
    // top right, blue from the bottom left.
    sp->setFlipX(false);
    sp->setFlipY(true);
    step();
    EXPECT_EQ(pixelAt(24, 24), rgba(0, 0, 255));
    sp->setFlipY(false);
    // The sprite colour multiplies the texel: red 255 * 128 / 255 gives 128, while green and blue
    // stay 0 whatever their factor.
    sp->setColor(Color3B(128, 255, 255));
    sp->setOpacity(255);
    step();
    EXPECT_EQ(pixelAt(24, 24), rgba(128, 0, 0));
}

TEST_F(RenderTest, RotatedAtlasFrameShowsUpright) {
    useFrame(64, 64);
    Scene* s = show();
    // A 16x8 (w x h) image stored a quarter turn clockwise as an 8x16 region at (8, 0)
    // of a 32x16 atlas: the image's top row becomes the region's right column.
    std::vector<uint32_t> atlas(32 * 16, rgba(40, 40, 40));
    // Fills only the frame's region; the grey left around it would show up in the pixel checks if
    // the wrong part of the atlas were drawn.
    for (int iy = 0; iy < 8; ++iy)
        for (int ix = 0; ix < 16; ++ix) {
            uint32_t c = iy < 4 ? (ix < 8 ? rgba(255, 0, 0) : rgba(0, 255, 0))
                                : (ix < 8 ? rgba(0, 0, 255) : rgba(255, 255, 0));
            // Image pixel (0, 0) goes to atlas (15, 0), the region's top right, and (15, 7) goes
            // to (8, 15), its bottom left.
            int ax = 8 + (7 - iy), ay = ix; // clockwise quarter turn
            atlas[size_t(ay) * 32 + ax] = c;
        }
    std::vector<uint8_t> px;
    for (uint32_t c : atlas) { px.push_back(uint8_t(c >> 24)); px.push_back(uint8_t(c >> 16)); px.push_back(uint8_t(c >> 8)); px.push_back(uint8_t(c)); }
    RefPtr<Image> img(autoreleased(new Image()));
    img->initWithRawData(px.data(), 32, 16, true);
    Texture2D* tex = Texture2D::createWithImage(img);
    tex->setAliasTexParameters();
    // The rect holds the upright size, 16x8, even though the stored region is 8 wide and 16 high;
    // the true flag says that it is turned.
    SpriteFrame* f = SpriteFrame::createWithTexture(tex, Rect(8, 0, 16, 8), true, Point(), Size(16, 8));
    Sprite* sp = Sprite::createWithSpriteFrame(f);
    // At twice its size the sprite covers x 16 to 48 and y 24 to 40, so the four points sampled
    // below lie one in each quadrant.
    sp->setScale(2);
    sp->setPosition(Point(32, 32));
    s->addChild(sp);
    step();
    EXPECT_EQ(sp->getContentSize().width, 16);
    EXPECT_EQ(sp->getContentSize().height, 8);
    EXPECT_EQ(pixelAt(20, 28), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(44, 28), rgba(0, 255, 0));
    EXPECT_EQ(pixelAt(20, 36), rgba(0, 0, 255));
    EXPECT_EQ(pixelAt(44, 36), rgba(255, 255, 0));
}

TEST_F(RenderTest, ShowAllLetterboxesTheDesignArea) {
    useFrame(480, 320);
    GLView* v = Director::getInstance()->getOpenGLView();
    // ShowAll takes the smaller of 480 / 240 = 2 and 320 / 240 = 1.33, so the area becomes 320x320
    // pixels with bars of (480 - 320) / 2 = 80 on the left and right.
    v->setDesignResolutionSize(240, 240, ResolutionPolicy::ShowAll);
    Director::getInstance()->reshapeProjection();
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(240, 240));
    EXPECT_FLOAT_EQ(v->getScaleX(), 320.f / 240.f);
    EXPECT_EQ(v->getViewPortRect(), Rect(80, 0, 320, 320));
    Scene* s = show();
    s->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    step();
    // Checks both sides of each edge: the viewport holds columns 80 to 399, so 79 and 400 are the
    // nearest bar pixels.
    EXPECT_EQ(pixelAt(79, 160), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(80, 160), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(399, 160), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(400, 160), rgba(0, 0, 0));
    // A touch at the left edge of the design area maps to x = 0 in points.
    Point p = v->viewToPoints(80, 160);
    EXPECT_FLOAT_EQ(p.x, 0);
    // 160 pixels / 1.33 is 120 points, half of the design height, so turning the y axis round in
    // convertToGL() gives 120 again.
    EXPECT_FLOAT_EQ(p.y, 120);
    EXPECT_EQ(Director::getInstance()->convertToGL(p), Point(0, 120));
}

TEST_F(RenderTest, SceneOfSpritesMatchesGolden) {
    useFrame(160, 120);
    Director::getInstance()->setClearColor(0.1f, 0.1f, 0.2f, 1);
    Scene* s = show();
    Texture2D* tex = quadrantTexture(32, 32, rgba(230, 60, 60), rgba(60, 200, 90), rgba(60, 90, 230), rgba(240, 220, 60));
    LayerColor* band = LayerColor::create(Color4B(255, 255, 255, 80), 160, 40);
    band->setPosition(Point(0, 40));
    s->addChild(band, -1);
    // Mixes rotation, scale and opacity in one image. The sprite at (130, 30) reaches up to about
    // y = 52 when turned, so it also blends over the band that starts at 40.
    const struct { float x, y, rot, scale; uint8_t opacity; } placed[] = {
        {30, 30, 0, 1, 255}, {80, 60, 45, 1.5f, 255}, {130, 90, 90, 0.75f, 128}, {130, 30, -30, 1, 200},
    };
    for (auto& p : placed) {
        Sprite* sp = Sprite::createWithTexture(tex);
        sp->setPosition(Point(p.x, p.y));
        sp->setRotation(p.rot);
        sp->setScale(p.scale);
        sp->setOpacity(p.opacity);
        s->addChild(sp);
    }
    step();
    int w = 0, h = 0;
    auto px = readFrame(&w, &h);
    EXPECT_TRUE(matchesGolden("scene_sprites", px, w, h));
}

TEST_F(RenderTest, StatisticsShowInTheBottomLeftCorner) {
    useFrame(160, 120);
    Scene* s = show();
    Texture2D* tex = solidTexture(4, 4, rgba(255, 0, 0));
    s->addChild(Sprite::createWithTexture(tex));
    Director::getInstance()->setDisplayStats(true);
    step(2);
    int w = 0, h = 0;
    auto px = readFrame(&w, &h);
    // Counts the pixels of a half-open rectangle whose green byte is above 200. The sprite in the
    // scene is pure red, so it adds nothing even where it lies under the digits.
    auto litIn = [&](int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += px[(size_t(y) * w + x) * 4 + 1] > 200;
        return lit;
    };
    EXPECT_GT(litIn(0, h - 50, 40, h), 20);   // two lines of white digits
    EXPECT_EQ(litIn(60, 0, w, 60), 0);        // nothing elsewhere
    EXPECT_NEAR(Director::getInstance()->getFrameRate(), 60.f, 0.01f);
    Director::getInstance()->setDisplayStats(false);
}

// Frames go to the rasteriser without a finish; a read-back right after a frame
// still sees every quad of it, and nothing of the frame before.
TEST_F(RenderTest, ReadBackAfterAFrameSeesItsFinishedPixels) {
    useFrame(256, 256);
    Scene* s = show();
    Texture2D* tex = solidTexture(4, 4, rgba(255, 255, 255));
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 3000; ++i) {
        Sprite* sp = Sprite::createWithTexture(tex);
        sp->setScale(64);
        // 37 and 53 are odd, so each coordinate takes all 256 values before it repeats; i = 10
        // lands at (114, 18). Each quad is 4 * 64 = 256 points wide, which makes for heavy
        // overdraw.
        sp->setPosition(Point(float(i * 37 % 256), float(i * 53 % 256)));
        s->addChild(sp);
        sprites.push_back(sp);
    }
    // Corners no single sprite is sure to reach: the last sprite covers all.
    Sprite* cover = Sprite::createWithTexture(tex);
    // 4 * 80 = 320 points around (128, 128) span -32 to 288, more than the whole frame.
    cover->setScale(80);
    cover->setPosition(Point(128, 128));
    s->addChild(cover);
    const Color3B colours[] = {Color3B(255, 0, 0), Color3B(0, 255, 0), Color3B(0, 0, 255)};
    for (const Color3B& c : colours) {
        // Everything changes colour between frames, so a pixel left from the previous frame counts
        // as wrong.
        for (Sprite* sp : sprites) sp->setColor(c);
        cover->setColor(c);
        step();
        std::vector<uint8_t> px = readFrame();
        size_t wrong = 0;
        for (size_t i = 0; i < px.size(); i += 4)
            if (px[i] != c.r || px[i + 1] != c.g || px[i + 2] != c.b) ++wrong;
        EXPECT_EQ(wrong, 0u) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}
