/*
 * Draws a four-coloured picture through a progress timer and probes which parts of it show. The
 * timer() helper builds a configured timer centred in an 80 x 80 frame, show() runs it in a new
 * scene for one frame and returns the draw count, and probes or golden images judge the result.
 * Since each quadrant has its own colour, a probe tells not just whether a place is covered but
 * also whether the right part of the picture is there. Further tests compare a rotated atlas frame
 * with the plain picture and change settings after the geometry could have been built.
 */
#include "GLFixture.h"
#include "GfxTestUtil.h"
#include "Golden.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using namespace testing_support;
using gfx_test::makeTexture;

namespace {

const uint32_t kRed = rgba(255, 0, 0), kGreen = rgba(0, 255, 0), kBlue = rgba(0, 0, 255), kYellow = rgba(255, 255, 0),
               kBlack = rgba(0, 0, 0);

// 64 x 64 quadrants: red top left, green top right, blue bottom left, yellow bottom right.
Color4B quadrantPixel(int x, int y) {
    if (y < 32) return x < 32 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    return x < 32 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 0, 255);
}

// The quadrant picture stored turned a quarter clockwise at (3, 5) of a 72 x 72 atlas.
Texture2D* rotatedQuadrants() {
    return makeTexture(72, 72, [](int ax, int ay) {
        // Atlas rows become picture columns and atlas columns become picture rows from the bottom
        // up. The picture's top left pixel (0, 0) is stored at ax 66, ay 5, and atlas pixel (3, 5)
        // holds (0, 63), the bottom left. Texels outside the picture are white, a colour no
        // quadrant has, so sampling past the frame shows up.
        int x = ay - 5, yTop = 64 - 1 - (ax - 3);
        if (x < 0 || x >= 64 || yTop < 0 || yTop >= 64) return Color4B(255, 255, 255, 255);
        return quadrantPixel(x, yTop);
    });
}

class ProgressTimerTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        useFrame(80, 80);
    }
    static ProgressTimer* timer(ProgressTimer::Type type, float pct, Point mid = Point(0.5f, 0.5f),
                                Point rate = Point(1, 1), bool reverse = false) {
        // The percentage is set after type, midpoint, rate and direction here; another test
        // changes those afterwards to check that the order does not matter.
        ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(makeTexture(64, 64, quadrantPixel)));
        t->setType(type);
        t->setMidpoint(mid);
        t->setBarChangeRate(rate);
        t->setReverseDirection(reverse);
        t->setPercentage(pct);
        t->setPosition(Point(40, 40)); // the picture covers 8..72 both ways
        return t;
    }
    unsigned int show(Node* n) {
        // Clears away the scene of the previous call, so one test can show many timers in turn.
        Director::getInstance()->purge();
        Scene* scene = Scene::create();
        scene->addChild(n);
        Director::getInstance()->runWithScene(scene);
        step();
        return Renderer::getInstance()->lastFrame().drawCalls;
    }
    // Flips y for a frame 80 high. Widening the frame is fine, but another height needs another
    // constant.
    uint32_t at(int x, int yFromBottom) { return pixelAt(x, 79 - yFromBottom); }

    struct Probe {
        int x, y;
        uint32_t c;
    };
    void expectProbes(const char* name, const std::vector<Probe>& probes) {
        for (auto& p : probes) EXPECT_EQ(at(p.x, p.y), p.c) << name << " at " << p.x << "," << p.y;
    }
};

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    // The sweep can be checked by angle from the midpoint. At 12.5% it has turned 45 degrees about
    // (40, 40): (46, 68) is about 12 degrees past twelve and lit, (68, 46) about 78 degrees and
    // dark. About the bottom left corner (8, 8), (30, 60) is 22 across and 52 up, steeper than 45
    // degrees, so it is lit.
    struct Case {
        const char* name;
        float pct;
        bool reverse;
        Point mid;
        std::vector<Probe> probes; // quadrant centres: TL (24,56) TR (56,56) BL (24,24) BR (56,24)
    } cases[] = {
        {"0%", 0, false, {0.5f, 0.5f}, {{56, 56, kBlack}, {24, 56, kBlack}, {24, 24, kBlack}, {56, 24, kBlack}}},
        {"12.5%", 12.5f, false, {0.5f, 0.5f}, {{46, 68, kGreen}, {68, 46, kBlack}, {34, 68, kBlack}}},
        {"25%", 25, false, {0.5f, 0.5f}, {{56, 56, kGreen}, {24, 56, kBlack}, {56, 24, kBlack}, {24, 24, kBlack}}},
        {"25% reversed", 25, true, {0.5f, 0.5f},
         {{24, 56, kRed}, {56, 56, kBlack}, {24, 24, kBlack}, {56, 24, kBlack}}},
        {"50%", 50, false, {0.5f, 0.5f}, {{56, 56, kGreen}, {56, 24, kYellow}, {24, 24, kBlack}, {24, 56, kBlack}}},
        {"75%", 75, false, {0.5f, 0.5f}, {{56, 56, kGreen}, {56, 24, kYellow}, {24, 24, kBlue}, {24, 56, kBlack}}},
        {"100%", 100, false, {0.5f, 0.5f}, {{56, 56, kGreen}, {56, 24, kYellow}, {24, 24, kBlue}, {24, 56, kRed}}},
        // About a corner a quarter turn covers the whole picture.
        {"25% about the bottom-left corner", 25, false, {0, 0},
         {{56, 56, kGreen}, {56, 24, kYellow}, {24, 24, kBlue}, {24, 56, kRed}}},
        {"12.5% about the bottom-left corner", 12.5f, false, {0, 0}, {{30, 60, kRed}, {60, 30, kBlack}}},
    };
    for (auto& c : cases) {
        unsigned int draws = show(timer(ProgressTimer::kTypeRadial, c.pct, c.mid, Point(1, 1), c.reverse));
        // The 0% case counts one draw as well, although nothing of it is visible.
        EXPECT_EQ(draws, 1u) << c.name;
        expectProbes(c.name, c.probes);
    }
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongTheWeightedAxes) {
    // The bar's edges follow from the 64 pixel picture starting at 8. 60% from the left is 38.4
    // wide and ends at 46.4, between the probes at 44 and 50. With midpoint 0.9, a 32 wide bar
    // centred on 65.6 would stick out at the right, so it is pushed back to 40..72. An axis with
    // rate 0 keeps its full length.
    struct Case {
        const char* name;
        float pct;
        Point mid, rate;
        bool reverse;
        unsigned int draws;
        std::vector<Probe> probes;
    } cases[] = {
        {"left to right", 60, {0, 0.5f}, {1, 0}, false, 1,
         {{10, 70, kRed}, {44, 10, kYellow}, {50, 40, kBlack}, {70, 70, kBlack}}},
        {"from the centre both ways", 50, {0.5f, 0.5f}, {1, 1}, false, 1,
         {{30, 50, kRed}, {50, 30, kYellow}, {20, 40, kBlack}, {40, 60, kBlack}}},
        {"bottom up", 50, {0.5f, 0}, {0, 1}, false, 1, {{10, 30, kBlue}, {70, 10, kYellow}, {40, 50, kBlack}}},
        {"midpoint past the middle slides the bar inside", 50, {0.9f, 0.5f}, {1, 0}, false, 1,
         {{36, 30, kBlack}, {44, 30, kYellow}, {70, 70, kGreen}}},
        {"reversed shows the rest", 60, {0, 0.5f}, {1, 0}, true, 2,
         {{10, 70, kBlack}, {44, 10, kBlack}, {50, 30, kYellow}, {70, 70, kGreen}}},
    };
    for (auto& c : cases) {
        unsigned int draws = show(timer(ProgressTimer::kTypeBar, c.pct, c.mid, c.rate, c.reverse));
        // A reversed bar costs two draws, where the plain one costs one.
        EXPECT_EQ(draws, c.draws) << c.name;
        expectProbes(c.name, c.probes);
    }
}

TEST_F(ProgressTimerTest, RadialAndBarGoldens) {
    int w = 0, h = 0;
    show(timer(ProgressTimer::kTypeRadial, 30, Point(0.4f, 0.6f)));
    auto radial = readFrame(&w, &h);
    EXPECT_TRUE(matchesGolden("gfx_progress_radial", radial, w, h));
    // Rate 0.5 on the y axis is a partial weight, which the probe table, with its rates of 0 and
    // 1, does not reach.
    show(timer(ProgressTimer::kTypeBar, 70, Point(0, 0), Point(1, 0.5f)));
    auto bar = readFrame(&w, &h);
    EXPECT_TRUE(matchesGolden("gfx_progress_bar", bar, w, h));
}

TEST_F(ProgressTimerTest, RotatedAtlasFrameIsCutLikeThePlainPicture) {
    // Wide enough for both pictures side by side; the height stays 80, so both keep the same
    // vertical placing.
    useFrame(160, 80);
    struct Case {
        ProgressTimer::Type type;
        float pct;
        Point mid, rate;
    } cases[] = {
        {ProgressTimer::kTypeRadial, 30, {0.3f, 0.6f}, {1, 1}},
        {ProgressTimer::kTypeRadial, 80, {0.5f, 0.5f}, {1, 1}},
        {ProgressTimer::kTypeBar, 60, {0.2f, 0.5f}, {1, 0.3f}},
    };
    for (auto& c : cases) {
        ProgressTimer* plain = timer(c.type, c.pct, c.mid, c.rate);
        // The frame's size is given as the unrotated 64 x 64, and the flag says it is stored
        // turned. The timer has to cut in picture space and then map the cut into the turned
        // texture; off-centre midpoints and unequal rates make swapped axes visible.
        SpriteFrame* f = SpriteFrame::createWithTexture(rotatedQuadrants(), Rect(3, 5, 64, 64), true, Point(),
                                                        Size(64, 64));
        ProgressTimer* turned = ProgressTimer::create(Sprite::createWithSpriteFrame(f));
        turned->setType(c.type);
        turned->setMidpoint(c.mid);
        turned->setBarChangeRate(c.rate);
        turned->setPercentage(c.pct);
        turned->setPosition(Point(120, 40));
        Node* root = Node::create();
        root->addChild(plain);
        root->addChild(turned);
        show(root);
        int w = 0, h = 0;
        auto frame = readFrame(&w, &h);
        auto a = gfx_test::crop(frame, w, 8, 8, 64, 64);
        // The turned picture is centred at x 120, so it begins at 120 - 32 = 88, exactly 80 to the
        // right of the plain one.
        auto b = gfx_test::crop(frame, w, 88, 8, 64, 64);
        EXPECT_LE(gfx_test::maxChannelDifference(a, b), 2) << "type " << c.type << " " << c.pct << "%";
    }
}

TEST_F(ProgressTimerTest, PercentageColourAndLateChangesRebuildTheGeometry) {
    ProgressTimer* t = timer(ProgressTimer::kTypeRadial, 0);
    // Out-of-range values are clamped, not refused: 150 becomes 100, -5 becomes 0, and the
    // midpoint (2, -1) becomes (1, 0), each coordinate by itself.
    t->setPercentage(150);
    EXPECT_EQ(t->getPercentage(), 100);
    t->setPercentage(-5);
    EXPECT_EQ(t->getPercentage(), 0);
    t->setMidpoint(Point(2, -1));
    EXPECT_EQ(t->getMidpoint(), Point(1, 0));
    EXPECT_EQ(t->getContentSize(), Size(64, 64));

    // A change of type after the percentage still draws the new shape.
    t = timer(ProgressTimer::kTypeRadial, 50);
    t->setType(ProgressTimer::kTypeBar);
    t->setMidpoint(Point(0, 0.5f));
    t->setBarChangeRate(Point(1, 0));
    NodeRGBA* parent = NodeRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->addChild(t);
    // The displayed colour is the product per channel: red 255 * 128 / 255 = 128, green 128 * 255
    // / 255 = 128, blue 255. The timer's own colour stays as set, and the parent's reaches it
    // because cascading was switched on.
    t->setColor(Color3B(255, 128, 255));
    parent->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(t->getColor(), Color3B(255, 128, 255));
    EXPECT_EQ(t->getDisplayedColor(), Color3B(128, 128, 255));
    show(parent);
    // Quadrants tinted by (128, 128, 255): red -> 128,0,0; green -> 0,128,0.
    expectProbes("tinted bar", {{20, 60, rgba(128, 0, 0)}, {20, 20, rgba(0, 0, 255)}, {60, 60, kBlack}});

    // The scene is already running, so this checks that a later opacity change reaches geometry
    // that has been drawn once.
    parent->setOpacity(0);
    step();
    expectProbes("transparent bar", {{20, 60, kBlack}});
}

} // namespace
