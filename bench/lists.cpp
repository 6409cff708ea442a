// A list coasting through its items, headless: frame time (update walk, visit,
// draw) and quads drawn per frame. Items outside the window are hidden by the
// list, so the quads stay those of the window whatever the length of the list.
// Figure: 10,000 items. Anchor: the same list with 100 items.
// What the time is: the container lays out again every frame (auto-layout is on
// for a list's container) and the visibility pass walks every item, so frame
// time grows with the item count while the drawing does not (measured here:
// 3.1 ms wall for 10,000 items against 1.7 ms for 100, both 11 quads per frame).
#include "Extends/node/ElfNode.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/LinearLayoutNode.h"
#include "Extends/node/ListNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/view/GLView.h"
#include <benchmark/benchmark.h>
#include <vector>

using namespace engine;

namespace {

bool headless() {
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
    return v != nullptr;
}

Texture2D* rowTexture() {
    static RefPtr<Texture2D> t;
    if (!t) {
        std::vector<uint8_t> px(16 * 16 * 4, 180);
        RefPtr<Image> img(autoreleased(new Image()));
        img->initWithRawData(px.data(), 16, 16, true);
        t = Texture2D::createWithImage(img);
    }
    return t.get();
}

// Rows of one picture, 30 points high, in a 200 x 300 window.
void coast(benchmark::State& state, int items) {
    if (!headless()) return state.SkipWithError("no headless GL");
    Director* d = Director::getInstance();
    elf::ElfScene* scene = elf::ElfScene::create();
    elf::ListNode* list = elf::ListNode::create();
    list->setContentSize(Size(200, 300));
    elf::LinearLayoutNode* rows = elf::LinearLayoutNode::create();
    rows->setOrientation(1);
    list->setContainer(rows);
    list->addChild(rows);
    for (int i = 0; i < items; ++i) {
        elf::ElfNode* row = elf::ElfNode::create();
        row->setTexture(rowTexture());
        row->setTextureRect(Rect(0, 0, 200, 30));
        list->addListItem(row);
    }
    list->layout();
    list->setSlipRate(1.0f); // no slowing down: a steady coast
    scene->addChild(list);
    d->runWithScene(scene);
    for (int i = 0; i < 30; ++i) d->mainLoop();
    float direction = 1;
    unsigned long quads = 0;
    long frames = 0;
    for (auto _ : state) {
        if (frames % 120 == 0) {
            list->onScroll(rows, 0, 0.3f * direction);
            direction = -direction;
        }
        d->mainLoop();
        quads += Renderer::getInstance()->lastFrame().quads;
        ++frames;
    }
    state.counters["quads_per_frame"] = frames ? double(quads) / double(frames) : 0;
    d->purge();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_CoastingList10000(benchmark::State& state) { coast(state, 10000); }
BENCHMARK(BM_CoastingList10000)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_Anchor_CoastingList100(benchmark::State& state) { coast(state, 100); }
BENCHMARK(BM_Anchor_CoastingList100)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
