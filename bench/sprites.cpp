// 10,000 sprites of one atlas moving every frame, drawn headless.
// Figure: update + visit + draw time per frame and draw calls per frame.
// Anchor: the same 10,000 quads handed straight to the quad renderer, no scene walk.
#include "engine/base/AutoreleasePool.h"
#include "engine/view/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace engine;

namespace {
// Measures what the scene graph costs by drawing the same number of quads in two ways. One
// benchmark builds a scene of moving sprites and times whole main-loop turns, the other hands a
// prepared quad array to the renderer. Both share one headless view and one atlas texture, and the
// view must come first because texture creation needs GL.
constexpr int kSprites = 10000;

HeadlessGLView* view() {
    // The static runs the lambda once, so a failed creation is remembered as null too and both
    // benchmarks then skip.
    static HeadlessGLView* v = [] {
        HeadlessGLView* hv = HeadlessGLView::create(960, 640);
        if (hv) {
            Director::getInstance()->setOpenGLView(hv);
            Director::getInstance()->setProjection(Projection::k2D);
            Director::getInstance()->setFixedDeltaTime(1.0f / 60);
        }
        return hv;
    }();
    return v;
}

Texture2D* atlas() {
    static RefPtr<Texture2D> t;
    if (!t) {
        std::vector<uint8_t> px(256 * 256 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            // Red holds the column and green the row, as a row is 1024 bytes: i = 2056 is pixel
            // 514, giving column 2 and row 2.
            px[i] = uint8_t(i / 4 % 256);
            px[i + 1] = uint8_t(i / 1024);
            px[i + 2] = 128;
            px[i + 3] = 255;
        }
        RefPtr<Image> img(autoreleased(new Image()));
        img->initWithRawData(px.data(), 256, 256, true);
        t = Texture2D::createWithImage(img);
    }
    return t.get();
}

struct Mover : Sprite {
    float vx = 0, vy = 0;
    void update(float dt) override {
        Point p = getPosition();
        p.x += vx * dt;
        p.y += vy * dt;
        // The position is not clamped. The fixed time step makes the step back as long as the step
        // out, so the sprite returns inside before the next test.
        if (p.x < 0 || p.x > 960) vx = -vx;
        if (p.y < 0 || p.y > 640) vy = -vy;
        setPosition(p);
        setRotation(getRotation() + 90 * dt);
    }
};
} // namespace

static void BM_SceneOf10kSprites(benchmark::State& state) {
    if (!view()) {
        state.SkipWithError("no headless GL");
        return;
    }
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    Texture2D* tex = atlas();
    for (int i = 0; i < kSprites; ++i) {
        auto* s = new Mover();
        // Picks one of 64 cells of 32 pixels: i = 75 gives column 3, row 1, so the rectangle
        // starts at (96, 32).
        s->initWithTexture(tex, Rect(float(i % 8) * 32, float(i / 8 % 8) * 32, 32, 32));
        s->autorelease();
        s->setPosition(Point(float(i * 37 % 960), float(i * 53 % 640)));
        // Speeds run from -60 to 60 across and -50 to 50 up. A sprite such as i = 17 gets 0 for
        // both and only rotates.
        s->vx = float(i % 7) * 20 - 60;
        s->vy = float(i % 5) * 25 - 50;
        s->scheduleUpdate();
        scene->addChild(s);
    }
    d->runWithScene(scene);
    d->mainLoop(); // enter the scene
    for (auto _ : state) d->mainLoop();
    state.counters["draw_calls_per_frame"] = double(Renderer::getInstance()->lastFrame().drawCalls);
    state.counters["quads_per_frame"] = double(Renderer::getInstance()->lastFrame().quads);
    // The library may call this function several times with growing iteration counts, so the scene
    // and pooled references are dropped after each run.
    d->purge();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_SceneOf10kSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_Anchor_10kQuadsStraightToRenderer(benchmark::State& state) {
    if (!view()) {
        state.SkipWithError("no headless GL");
        return;
    }
    std::vector<V3F_C4B_T2F_Quad> quads(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        float x = float(i * 37 % 960), y = float(i * 53 % 640);
        Color4B c(255, 255, 255, 255);
        quads[size_t(i)].bl = V3F_C4B_T2F{Vertex3F{x, y, 0}, c, Tex2F{0, 1}};
        quads[size_t(i)].br = V3F_C4B_T2F{Vertex3F{x + 32, y, 0}, c, Tex2F{1, 1}};
        quads[size_t(i)].tl = V3F_C4B_T2F{Vertex3F{x, y + 32, 0}, c, Tex2F{0, 0}};
        quads[size_t(i)].tr = V3F_C4B_T2F{Vertex3F{x + 32, y + 32, 0}, c, Tex2F{1, 0}};
    }
    // Program, renderer and texture are looked up before the loop to keep that out of the timing.
    ShaderProgram* p = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor);
    Renderer* r = Renderer::getInstance();
    GLuint tex = atlas()->getName();
    for (auto _ : state) {
        r->beginFrame();
        glClear(GL_COLOR_BUFFER_BIT);
        r->drawQuads(quads.data(), quads.size(), Mat4(), tex, p, BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
        r->endFrame();
        // Waits until GL has finished, so the drawing falls inside the timed iteration.
        glFinish();
    }
    state.counters["draw_calls_per_frame"] = double(r->lastFrame().drawCalls);
}
BENCHMARK(BM_Anchor_10kQuadsStraightToRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
