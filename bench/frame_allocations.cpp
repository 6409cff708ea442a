// Heap allocations per frame in the steady state: the per-frame paths (scheduler,
// actions, the framework walk, visit and draw, touch dispatch) should allocate
// nothing once a scene is running. Each scenario prints allocations per frame
// beside its anchor: an empty scene's frame.
#include "Extends/node/ElfNode.h"
#include "Extends/node/LinearLayoutNode.h"
#include "Extends/node/ListNode.h"
#include "Extends/node/MapNode.h"
#include "Extends/node/ElfScene.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMotion.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/view/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Atomic because the replaced operator new can run on any thread of the process. The count only
// ever rises, so measure() works with the difference between two readings.
std::atomic<long> gAllocations{0};
}

// Counting replacements of the global allocation functions; gcc cannot see that
// these free() calls pair with the malloc() above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Counts attempts, before malloc has answered. The standard library's array and nothrow forms
    // forward here and are counted too; direct malloc calls and the over-aligned forms are not.
    ++gAllocations;
    // malloc(0) may return null, which would be taken for exhausted memory and thrown as
    // bad_alloc, so a request for 0 bytes asks for 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// Built on the first call and kept for the whole process. A failed create is kept as well: the
// null is never retried and each benchmark skips itself. The fixed step of 1/60 s ties the
// animations to the frame number instead of the machine's speed.
HeadlessGLView* view() {
    static HeadlessGLView* v = [] {
        HeadlessGLView* hv = HeadlessGLView::create(480, 320);
        if (hv) {
            GLView::setShared(hv);
            Director::getInstance()->setOpenGLView(hv);
            Director::getInstance()->setProjection(Projection::k2D);
            Director::getInstance()->setFixedDeltaTime(1.0f / 60);
        }
        return hv;
    }();
    return v;
}

// One 64 x 64 picture shared by the scenarios, 16,384 bytes at 4 per pixel. The static RefPtr
// keeps it alive between benchmarks, and the scenarios first ask for it while building their
// scenes, so its creation stays out of the counted frames.
Texture2D* texture() {
    static RefPtr<Texture2D> t;
    if (!t) {
        std::vector<uint8_t> px(64 * 64 * 4, 200);
        RefPtr<Image> img(autoreleased(new Image()));
        img->initWithRawData(px.data(), 64, 64, true);
        t = Texture2D::createWithImage(img);
    }
    return t.get();
}

// Runs the scene for a while, then counts allocations over the measured frames.
void measure(benchmark::State& state, Scene* scene, void (*perFrame)(int frame)) {
    Director* d = Director::getInstance();
    d->runWithScene(scene);
    // 120 frames, two seconds of scene time, let first-use allocations and growing containers
    // settle before the first reading.
    for (int i = 0; i < 120; ++i) {
        if (perFrame) perFrame(i);
        d->mainLoop();
    }
    long frames = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        // The frame number starts again at 0 here, so a callback sees 0 to 119 in the warm-up and
        // then 0 to 299 in the measured part.
        if (perFrame) perFrame(int(frames));
        d->mainLoop();
        ++frames;
    }
    // Read before the tear-down below, so what purge() and the pool allocate or release is not
    // charged to the frames. The test on frames avoids a division by zero when the loop never ran.
    state.counters["allocations_per_frame"] = frames ? double(gAllocations.load() - before) / double(frames) : 0;
    d->purge();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace

static void BM_Anchor_EmptySceneFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no headless GL");
    measure(state, Scene::create(), nullptr);
}
// A fixed count makes each run cover the same 300 frames, five seconds of scene time, instead of
// letting the library pick a number from the speed.
BENCHMARK(BM_Anchor_EmptySceneFrame)->Iterations(300);

static void BM_SpritesWithActionsFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no headless GL");
    Scene* scene = Scene::create();
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithTexture(texture(), Rect(0, 0, 16, 16));
        // Forty columns, 12 points apart: sprite 499 lands in column 19, row 12, at (228, 144).
        // The z order cycles through 0, 1 and 2.
        s->setPosition(Point(float(i % 40) * 12, float(i / 40) * 12));
        scene->addChild(s, i % 3);
        // The inner action lasts one second, so it starts over every 60 frames and the measured
        // part includes about five restarts per sprite, not just steady turning.
        s->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    }
    measure(state, scene, nullptr);
}
BENCHMARK(BM_SpritesWithActionsFrame)->Iterations(300);

static void BM_FrameworkSceneWalkFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no headless GL");
    elf::ElfScene* scene = elf::ElfScene::create();
    // 50 groups with 9 children each give 500 nodes, as many as the sprites of
    // BM_SpritesWithActionsFrame.
    for (int i = 0; i < 50; ++i) {
        elf::ElfNode* group = elf::ElfNode::create();
        group->setContentSize(Size(40, 40));
        scene->addChild(group);
        for (int k = 0; k < 9; ++k) {
            elf::ElfNode* n = elf::ElfNode::create();
            n->setTexture(texture());
            n->setPosition(Point(float(k) * 4, 0));
            group->addChild(n);
        }
    }
    measure(state, scene, nullptr);
}
BENCHMARK(BM_FrameworkSceneWalkFrame)->Iterations(300);

static void BM_TouchMovesFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no headless GL");
    Scene* scene = Scene::create();
    for (int i = 0; i < 20; ++i) {
        Layer* l = Layer::create();
        l->setTouchEnabled(true);
        scene->addChild(l);
    }
    int id[1] = {0};
    float x[1] = {100}, y[1] = {100};
    GLView::getShared()->handleTouchesBegin(1, id, x, y);
    // Uses the id of the touch begun above, since a move belongs to a touch already down. x runs
    // from 100 to 149 and jumps back, so each frame's position differs from the last.
    measure(state, scene, [](int frame) {
        int ids[1] = {0};
        float xs[1] = {100.f + float(frame % 50)}, ys[1] = {100};
        GLView::getShared()->handleTouchesMove(1, ids, xs, ys);
    });
    // Ends touch 0 once the counting is over, so it is not left down for the benchmarks that
    // follow.
    GLView::getShared()->handleTouchesEnd(1, id, x, y);
}
BENCHMARK(BM_TouchMovesFrame)->Iterations(300);

// A 1,000-row list kept coasting back and forth inside its range.
static elf::ListNode* gList = nullptr;
static void BM_CoastingListFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no headless GL");
    elf::ElfScene* scene = elf::ElfScene::create();
    elf::ListNode* list = elf::ListNode::create();
    list->setContentSize(Size(200, 300));
    elf::LinearLayoutNode* rows = elf::LinearLayoutNode::create();
    rows->setOrientation(1);
    list->setContainer(rows);
    list->addChild(rows);
    for (int i = 0; i < 1000; ++i) {
        elf::ElfNode* row = elf::ElfNode::create();
        row->setTexture(texture());
        // At 30 points each the rows add up to at least 30,000 points against a window of 300, so
        // only about one in a hundred can show at a time.
        row->setTextureRect(Rect(0, 0, 200, 30));
        list->addListItem(row);
    }
    list->layout();
    list->setSpeedRate(0.2f);
    scene->addChild(list);
    // measure() takes a plain function pointer, so the lambda cannot capture the list and reads it
    // from this global. It must be set before measure(), whose warm-up already calls the lambda.
    gList = list;
    measure(state, scene, [](int frame) {
        // One push a second, alternating: frames 0, 120 and 240 push by 1, frames 60 and 180 by
        // -1. The frames between run on the speed that is left.
        if (frame % 60 == 0) gList->onScroll(gList->getMoveNode(), 0, frame % 120 == 0 ? 1.0f : -1.0f);
    });
}
BENCHMARK(BM_CoastingListFrame)->Iterations(300);

// A map whose content keeps coasting and bouncing off its edges.
static elf::MapNode* gMap = nullptr;
static void BM_CoastingMapFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no headless GL");
    elf::ElfScene* scene = elf::ElfScene::create();
    elf::MapNode* map = elf::MapNode::create();
    map->setContentSize(Size(200, 200));
    map->setReboundRate(0.5f);
    elf::ElfNode* land = elf::ElfNode::create();
    land->setContentSize(Size(800, 800));
    for (int i = 0; i < 100; ++i) {
        elf::ElfNode* tile = elf::ElfNode::create();
        tile->setTexture(texture());
        // Ten by ten tiles at a pitch of 64, the texture's own size, so they meet without gaps:
        // tile 0 sits at (-320, -320), tile 99 at (256, 256).
        tile->setPosition(Point(float(i % 10) * 64 - 320, float(i / 10) * 64 - 320));
        land->addChild(tile);
    }
    map->addChild(land);
    map->setMapContainer(land);
    scene->addChild(map);
    gMap = map;
    measure(state, scene, [](int frame) {
        // Every push goes the same way, unlike the list's, so turning back is left to the map's
        // rebound at its edges.
        if (frame % 60 == 0) gMap->onScroll(gMap->getMoveNode(), 1.5f, -1.0f);
    });
}
BENCHMARK(BM_CoastingMapFrame)->Iterations(300);

BENCHMARK_MAIN();
