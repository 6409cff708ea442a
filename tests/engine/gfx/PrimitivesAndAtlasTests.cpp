/*
 * Renders small frames with the immediate drawing primitives and with a texture atlas, then checks
 * single pixels and the frame's draw count. A test hands a function to drawFrame, which wraps it
 * in a node, puts that node in a new scene and steps the director once, so the drawing happens
 * inside a normal frame. The atlas drawing test takes the same road through drawAtlas, which sets
 * shader and blending first. The editing test draws nothing and reads the order of quads back from
 * their texture coordinates.
 */
#include "GLFixture.h"
#include "GfxTestUtil.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <functional>

using namespace engine;
using namespace testing_support;

namespace {

// A node whose draw step is a test's function.
class FnNode : public Node {
public:
    static FnNode* create(std::function<void()> fn) {
        auto* n = new FnNode();
        n->init();
        n->_fn = std::move(fn);
        return autoreleased(n);
    }
    // The function must not be empty: calling an empty std::function throws.
    void draw() override { _fn(); }

private:
    std::function<void()> _fn;
};

class PrimitivesTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        useFrame(64, 64);
    }
    // Runs one frame drawing `fn` and returns the frame's draw count.
    unsigned int drawFrame(std::function<void()> fn, Node* under = nullptr) {
        // The node `under` is added first, so it is drawn beneath the function's output. The count
        // returned is for the whole frame and includes the draws of `under`.
        Scene* scene = Scene::create();
        if (under) scene->addChild(under);
        scene->addChild(FnNode::create(std::move(fn)));
        Director::getInstance()->runWithScene(scene);
        step();
        return Renderer::getInstance()->lastFrame().drawCalls;
    }
    // y counted from the bottom, as the primitives place things.
    uint32_t at(int x, int yFromBottom) { return pixelAt(x, 63 - yFromBottom); }
};

TEST_F(PrimitivesTest, EachPrimitiveDrawsItsShapeAsOneDraw) {
    const uint32_t red = rgba(255, 0, 0), black = rgba(0, 0, 0);
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<std::pair<int, int>> lit, dark;
    } cases[] = {
        {"solid polygon",
         [] {
             // Whole-number corners lie between pixels, so the fill takes the pixels whose centres
             // run from 8.5 to 39.5 across. That is why (39, 29) is lit while (42, 20) is not.
             Point v[] = {{8, 8}, {40, 8}, {40, 30}, {8, 30}};
             ccDrawSolidPoly(v, 4, Color4F(1, 0, 0, 1));
         },
         {{9, 9}, {24, 20}, {39, 29}},
         {{6, 20}, {42, 20}, {24, 32}}},
        {"polygon outline",
         [] {
             // Corners at .5 run the lines through pixel centres, so the edge at y 8.5 lands in
             // row 8 without depending on how a tie between two rows is rounded.
             Point v[] = {{8.5f, 8.5f}, {40.5f, 8.5f}, {40.5f, 30.5f}, {8.5f, 30.5f}};
             ccDrawPoly(v, 4, true);
         },
         {{20, 8}, {40, 20}, {20, 30}, {8, 20}},
         {{24, 20}, {4, 4}}},
        {"open outline is a strip",
         [] {
             Point v[] = {{8.5f, 8.5f}, {40.5f, 8.5f}, {40.5f, 30.5f}};
             ccDrawPoly(v, 3, false);
         },
         {{20, 8}, {40, 20}},
         {{20, 19}, {8, 20}}},
        {"lines are separate segments",
         [] {
             // Points pair up as 0-1 and 2-3. A strip would also join (20.5, 10.5) to (30.5,
             // 40.5), whose middle is (25.5, 25.5), so the dark probe at (25, 25) tells the two
             // modes apart.
             Point v[] = {{4.5f, 10.5f}, {20.5f, 10.5f}, {30.5f, 40.5f}, {50.5f, 40.5f}};
             ccDrawLines(v, 4);
         },
         {{12, 10}, {40, 40}},
         {{25, 25}, {12, 40}}},
        {"line strip",
         [] {
             Point v[] = {{4.5f, 10.5f}, {30.5f, 10.5f}, {30.5f, 40.5f}};
             ccDrawLineStrip(v, 3);
         },
         {{12, 10}, {30, 25}},
         {{12, 25}}},
        {"points take the point size",
         [] {
             // A point of size 5 reaches 2.5 to each side: centred on 20.5 it covers pixels 18 to
             // 22, and on 45.5 pixels 43 to 47. The probes sit on the corners, so a round or
             // smaller point would fail. The size goes back to 1 afterwards because it outlasts
             // the draw.
             ccPointSize(5);
             Point v[] = {{20.5f, 20.5f}, {45.5f, 45.5f}};
             ccDrawPoints(v, 2);
             ccPointSize(1);
         },
         {{18, 18}, {22, 22}, {45, 45}, {47, 43}},
         {{24, 20}, {30, 30}}},
    };
    for (auto& c : cases) {
        // Set before every case, since the outline, line and point calls take no colour argument;
        // the solid polygon brings its own red.
        ccDrawColor4F(1, 0, 0, 1);
        unsigned int draws = drawFrame(c.draw);
        EXPECT_EQ(draws, 1u) << c.name;
        for (auto& p : c.lit) EXPECT_EQ(at(p.first, p.second), red) << c.name << " at " << p.first << "," << p.second;
        for (auto& p : c.dark)
            EXPECT_EQ(at(p.first, p.second), black) << c.name << " at " << p.first << "," << p.second;
        Director::getInstance()->purge();
    }
}

TEST_F(PrimitivesTest, DrawsOverQueuedSpritesAndInModelViewSpace) {
    Texture2D* white = gfx_test::makeTexture(8, 8, [](int, int) { return Color4B(255, 255, 255, 255); });
    Sprite* sprite = Sprite::createWithTexture(white);
    sprite->setScale(4);
    sprite->setPosition(Point(32, 32)); // covers 16..48
    unsigned int draws = drawFrame(
        [] {
            // Node space of a child moved by (16, 16): the fill covers 16..32 on screen.
            matrix::push();
            matrix::translate(16, 16, 0);
            // The sprite is still queued when this runs and has to reach the screen first, or it
            // would cover the rectangle. Pixel (20, 20) lies in both shapes and must be blue; (40,
            // 40) lies in the sprite alone.
            ccDrawSolidRect(Point(0, 0), Point(16, 16), Color4F(0, 0, 1, 1));
            matrix::pop();
        },
        sprite);
    EXPECT_EQ(draws, 2u); // the sprite's batch, then the rectangle
    EXPECT_EQ(at(20, 20), rgba(0, 0, 255));
    EXPECT_EQ(at(40, 40), rgba(255, 255, 255));
    EXPECT_EQ(at(8, 8), rgba(0, 0, 0));
    // The fill colour is its own; the sticky draw colour is untouched.
    ccDrawColor4B(0, 255, 0, 255);
    ccDrawSolidRect(Point(0, 0), Point(1, 1), Color4F(1, 0, 0, 1));
    EXPECT_EQ(ccDrawGetColor(), Color4F(0, 1, 0, 1));
}

class TextureAtlasTest : public PrimitivesTest {
protected:
    // A quad covering [x, x+w) x [y, y+h) showing texture column `col` of 4.
    static V3F_C4B_T2F_Quad quad(float x, float y, float w, float h, int col) {
        V3F_C4B_T2F_Quad q;
        Color4B white(255, 255, 255, 255);
        // The 0.05 inset keeps sampling off the stripe borders. Column 2 spans 0.5 to 0.75 and is
        // sampled from 0.55 to 0.70, so no neighbouring colour can bleed in.
        float u0 = col / 4.0f + 0.05f, u1 = (col + 1) / 4.0f - 0.05f;
        q.bl = {{x, y, 0}, white, {u0, 1}};
        q.br = {{x + w, y, 0}, white, {u1, 1}};
        q.tl = {{x, y + h, 0}, white, {u0, 0}};
        q.tr = {{x + w, y + h, 0}, white, {u1, 0}};
        return q;
    }
    // Four vertical stripes: red, green, blue, white.
    static Texture2D* stripes() {
        return gfx_test::makeTexture(16, 4, [](int x, int) {
            const Color4B c[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
            return c[x / 4];
        });
    }
    unsigned int drawAtlas(TextureAtlas* atlas, unsigned int n, unsigned int start) {
        return drawFrame([atlas, n, start] {
            // The atlas draws directly through GL, outside the sprite queue, so custom drawing is
            // announced before the program and blend state change. The program is bound before its
            // uniforms are set because GL writes uniforms to the program in use.
            gl::beginCustomDraw();
            ShaderProgram* p = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor);
            p->use();
            p->setUniformsForBuiltins();
            gl::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            atlas->drawNumberOfQuads(n, start);
        });
    }
    // Undoes the mapping in quad(): column 2 has u 0.55, times 4 gives 2.2, cut to 2. The inset
    // also keeps float rounding from dropping the result to the column before.
    static int column(const V3F_C4B_T2F_Quad& q) { return int(q.bl.texCoords.u * 4); }
    static std::vector<int> columns(TextureAtlas* a) {
        std::vector<int> out;
        for (unsigned i = 0; i < a->getTotalQuads(); ++i) out.push_back(column(a->getQuads()[i]));
        return out;
    }
};

TEST_F(TextureAtlasTest, DrawsARunOfQuadsInOneCall) {
    RefPtr<TextureAtlas> atlas(TextureAtlas::createWithTexture(stripes(), 2)); // outlives the frames' pool drains
    ASSERT_NE(atlas, nullptr);
    // Updating at the index just past the last quad appends. The atlas starts with room for 2, so
    // the third pass, with i = 2, also makes it grow.
    for (int i = 0; i < 4; ++i) atlas->updateQuad(quad(float(i * 16), 0, 16, 16, i), unsigned(i));
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
    EXPECT_GE(atlas->getCapacity(), 4u);

    EXPECT_EQ(drawAtlas(atlas, 4, 0), 1u);
    EXPECT_EQ(at(8, 8), rgba(255, 0, 0));
    EXPECT_EQ(at(24, 8), rgba(0, 255, 0));
    EXPECT_EQ(at(40, 8), rgba(0, 0, 255));
    EXPECT_EQ(at(56, 8), rgba(255, 255, 255));
    EXPECT_EQ(at(8, 30), rgba(0, 0, 0));
    Director::getInstance()->purge();

    // A window of two starting at the second; a count past the end is cut.
    EXPECT_EQ(drawAtlas(atlas, 2, 1), 1u);
    EXPECT_EQ(at(8, 8), rgba(0, 0, 0));
    EXPECT_EQ(at(24, 8), rgba(0, 255, 0));
    EXPECT_EQ(at(40, 8), rgba(0, 0, 255));
    EXPECT_EQ(at(56, 8), rgba(0, 0, 0));
    Director::getInstance()->purge();
    // From start 3 one quad of the four is left, so the 100 asked for become 1.
    EXPECT_EQ(drawAtlas(atlas, 100, 3), 1u);
    EXPECT_EQ(at(56, 8), rgba(255, 255, 255));
    EXPECT_EQ(at(40, 8), rgba(0, 0, 0));
    Director::getInstance()->purge();

    atlas->removeAllQuads();
    // With no quads the GL call is skipped altogether, hence a count of 0 and not an empty draw.
    EXPECT_EQ(drawAtlas(atlas, 4, 0), 0u);
}

TEST_F(TextureAtlasTest, EditingKeepsQuadOrder) {
    // No frame is run in this test, so the pool is not drained under the atlas and a plain pointer
    // is enough.
    TextureAtlas* atlas = TextureAtlas::createWithTexture(stripes(), 1);
    ASSERT_NE(atlas, nullptr);
    atlas->insertQuad(quad(0, 0, 1, 1, 0), 0);
    atlas->insertQuad(quad(0, 0, 1, 1, 2), 1);
    atlas->insertQuad(quad(0, 0, 1, 1, 1), 1); // grows past the capacity of 1
    EXPECT_EQ(columns(atlas), (std::vector<int>{0, 1, 2}));
    V3F_C4B_T2F_Quad two[] = {quad(0, 0, 1, 1, 3), quad(0, 0, 1, 1, 3)};
    atlas->insertQuads(two, 0, 2);
    EXPECT_EQ(columns(atlas), (std::vector<int>{3, 3, 0, 1, 2}));
    atlas->removeQuadsAtIndex(0, 2);
    EXPECT_EQ(columns(atlas), (std::vector<int>{0, 1, 2}));
    // This is a move, not a swap: quad 0 is taken out, the ones between close up and it lands at
    // index 2. A swap would give 2, 1, 0.
    atlas->insertQuadFromIndex(0, 2);
    EXPECT_EQ(columns(atlas), (std::vector<int>{1, 2, 0}));
    atlas->insertQuadFromIndex(2, 0);
    EXPECT_EQ(columns(atlas), (std::vector<int>{0, 1, 2}));
    atlas->updateQuad(quad(0, 0, 1, 1, 3), 1);
    EXPECT_EQ(columns(atlas), (std::vector<int>{0, 3, 2}));
    // Index 3 would append to these three quads; 7 would leave a gap, so the call changes nothing.
    atlas->updateQuad(quad(0, 0, 1, 1, 3), 7); // beyond the end: refused
    EXPECT_EQ(atlas->getTotalQuads(), 3u);
    atlas->removeQuadAtIndex(0);
    EXPECT_EQ(columns(atlas), (std::vector<int>{3, 2}));

    // Shrinking cuts the quads in use; growing keeps them.
    ASSERT_TRUE(atlas->resizeCapacity(1));
    EXPECT_EQ(columns(atlas), (std::vector<int>{3}));
    ASSERT_TRUE(atlas->resizeCapacity(10));
    EXPECT_EQ(atlas->getCapacity(), 10u);
    EXPECT_EQ(columns(atlas), (std::vector<int>{3}));
    // One quad plus 20 would be 21, but the total stops at the capacity of 10; this call does not
    // grow the atlas.
    atlas->increaseTotalQuadsWith(20);
    EXPECT_EQ(atlas->getTotalQuads(), 10u);
}

} // namespace
