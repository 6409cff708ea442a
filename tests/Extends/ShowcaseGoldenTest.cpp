#include "ElfTestSupport.h"
#include "Golden.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfScene.h"
#include "engine/scene/Director.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;
using testing_support::rgba;

namespace {

// Every read moves one millisecond on, so the loader's budget counts nodes.
int64_t gTicks = 0;
int64_t tickingClock() { return gTicks++; }

// Shows the loader's progress as the width of a bar.
struct ProgressBar : Ref {
    ElfNode* bar = nullptr; // a child of the scene
    float fullWidth = 0;
    std::vector<int> reports;
    void onProgress(int p) {
        reports.push_back(p);
        bar->setScaleX(fullWidth * p / 100.0f / bar->getWidth());
    }
};

class ShowcaseGoldenTest : public ElfTest {};

ElfNode* picture(const char* resid, float x, float y) {
    ElfNode* n = ElfNode::create();
    n->setResid(resid);
    n->setPosition(Point(x, y));
    return n;
}

} // namespace

// The framework screen: centre-pinned children of a resized panel, colour and
// opacity cascading, a reduced image shown at full size, and the time-sliced
// loader part way through a grid, with its progress bar.
TEST_F(ShowcaseGoldenTest, FrameworkScreen) {
    ElfScene* scene = ElfScene::create();
    scene->setName("framework");
    Director::getInstance()->runWithScene(scene);

    // Positioning: children placed from the panel's centre follow it when it grows.
    ElfNode* panel = ElfNode::create();
    panel->setContentSize(Size(120, 80));
    panel->setPosition(Point(-140, 70));
    panel->setDebug(true);
    panel->setDebugColorf(1, 1, 1, 1);
    scene->addChild(panel);
    panel->addChild(picture("red.png", 0, 0));
    for (float dx : {-50.0f, 50.0f})
        for (float dy : {-30.0f, 30.0f}) panel->addChild(picture("loose.png", dx, dy));
    panel->setContentSize(Size(180, 110));

    // Cascading: a cyan group tints its tiles; a layer at half opacity fades its own.
    ElfNode* tinted = ElfNode::create();
    tinted->setContentSize(Size(60, 30));
    tinted->setPosition(Point(40, 70));
    tinted->setColori(0, 255, 255, 255);
    scene->addChild(tinted);
    tinted->addChild(picture("tile.png", -12, 0));
    tinted->addChild(picture("tile.png", 12, 0));
    ElfLayer* faded = ElfLayer::create();
    scene->addChild(faded);
    faded->addChild(picture("tile.png", 120, 70));
    faded->addChild(picture("tile.png", 144, 70));
    faded->setOpacity(128); // a root passes its opacity on when it changes, not when a child arrives

    // A reduced image: stored at half size, shown at its full 24 x 16, here three times over.
    ElfResMap::setScale("half_blue.png", 0.5f);
    ElfNode* reduced = picture("half_blue.png", -140, -60);
    reduced->setScale(3);
    scene->addChild(reduced);

    // The loader fills a 5 x 4 grid of uncached cells, four a frame, and shows its progress.
    RefPtr<ProgressBar> progress(autoreleased(new ProgressBar()));
    progress->bar = picture("loose.png", 100, -110);
    progress->bar->setAnchorPoint(Point(0, 0.5f));
    progress->bar->setPosition(Point(50, -110));
    progress->fullWidth = 100;
    progress->bar->setScaleX(0);
    scene->addChild(progress->bar);
    gTicks = 0;
    ElfLoader::setTimeSource(tickingClock);
    ElfLoader* loader = ElfLoader::shared();
    loader->setLoadTimePerFrame(4);
    loader->setLoadEnable(true);
    ElfNode* grid = ElfNode::create();
    grid->setContentSize(Size(100, 80));
    grid->setPosition(Point(100, -50));
    scene->addChild(grid);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) grid->addChild(picture("cell.png", -40 + col * 20.0f, 30 - row * 20.0f));
    EXPECT_EQ(loader->getQueueLength(), 20u);

    loader->setListenerFunc(progress, static_cast<SEL_IndexListener>(&ProgressBar::onProgress));

    step(3);
    loader->setListenerFunc(nullptr, nullptr);
    EXPECT_EQ(progress->reports, (std::vector<int>{20, 40, 60}));

    int w = 0, h = 0;
    std::vector<uint8_t> frame = readFrame(&w, &h);
    EXPECT_TRUE(testing_support::matchesGolden("elf_framework_screen", frame, w, h));

    // Spot checks that do not depend on the golden file.
    EXPECT_EQ(pixelAt(240 - 140, 160 - 70), rgba(255, 0, 0));          // red at the panel's centre
    EXPECT_EQ(pixelAt(240 - 140 - 50, 160 - 70 - 30), rgba(0, 255, 0)); // pinned from the centre
    EXPECT_EQ(pixelAt(240 + 40 - 12, 160 - 70), rgba(0, 0, 255));       // magenta tile under cyan
}
