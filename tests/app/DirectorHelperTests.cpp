/*
 * Sets a design area through the helper and checks what the view and the director then report for
 * a frame of known size.
 */
#include "GLFixture.h"
#include "app/DirectorHelper.h"
#include "engine/view/GLView.h"
#include "engine/scene/Director.h"

namespace {

class DirectorHelperTest : public testing_support::GLTest {};

TEST_F(DirectorHelperTest, FrameSizeAndShowAllDesignResolution) {
    useFrame(400, 200);
    engine::Size frame = elf::DirectorHelper::getFrameSize();
    EXPECT_EQ(frame.width, 400);
    EXPECT_EQ(frame.height, 200);
    // A square design area on a 2:1 frame: scaled by the height, borders left and right.
    elf::DirectorHelper::setDesignResolutionSize(100, 100);
    engine::GLView* v = engine::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(v->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    // min(400 / 100, 200 / 100) = 2, so the square covers 200 by 200 pixels of the frame.
    EXPECT_FLOAT_EQ(v->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 2.0f);
    EXPECT_EQ(engine::Director::getInstance()->getWinSize().width, 100);
    // The 200 spare pixels of width are split evenly: (400 - 200) / 2 = 100.
    EXPECT_FLOAT_EQ(v->getViewPortRect().origin.x, 100.0f);
}

} // namespace
