/*
 * Runs tests against one view shared by the whole process and the Director singleton. SetUp makes
 * that view current and calls useFrame, which purges the Director before attaching the view and
 * setting projection, time step and clear colour. Tests then advance with step and look at the
 * result through readFrame or pixelAt. TearDown purges again and resets the Director settings that
 * would otherwise carry over.
 */
#include "GLFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/view/GLView.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace testing_support {

static HeadlessGLView* sView = nullptr;

HeadlessGLView* GLTest::view() {
    if (!sView) sView = HeadlessGLView::create(480, 320);
    return sView;
}

void GLTest::SetUp() {
    // A failed assertion returns from SetUp, so the lines below can rely on a view.
    ASSERT_NE(view(), nullptr) << "no headless GL (EGL surfaceless on Mesa) on this machine";
    view()->makeCurrent();
    FileUtils::getInstance()->addSearchPath(ELF_SOURCE_DIR "/tests/fixtures", true);
    useFrame(480, 320);
}

void GLTest::TearDown() {
    Director* d = Director::getInstance();
    d->purge();
    d->getScheduler()->setTimeScale(1.0f);
    d->setIgnoreBigTimeDelta(false);
    d->setDisplayStats(false);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void GLTest::useFrame(int width, int height) {
    view()->setFrameSize(float(width), float(height));
    view()->setDesignResolutionSize(float(width), float(height), ResolutionPolicy::ExactFit);
    Director* d = Director::getInstance();
    d->purge();
    d->setOpenGLView(view());
    d->setProjection(Projection::k2D);
    d->setFixedDeltaTime(1.0f / 60);
    d->setDisplayStats(false);
    d->setClearColor(0, 0, 0, 1);
}

void GLTest::step(int frames) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) d->mainLoop();
}

std::vector<uint8_t> GLTest::readFrame(int* width, int* height) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    view()->readPixels(px, w, h);
    if (width) *width = w;
    if (height) *height = h;
    return px;
}

uint32_t GLTest::pixelAt(int x, int y) {
    int w = 0, h = 0;
    auto px = readFrame(&w, &h);
    // Outside the frame the result is 0, the same value a fully transparent black pixel gives.
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    // Four bytes per pixel: at width 480, pixel (2, 1) starts at byte (480 + 2) * 4 = 1928.
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return rgba(p[0], p[1], p[2], p[3]);
}

} // namespace testing_support
