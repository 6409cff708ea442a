/*
 * Paints into render textures and checks the result three ways: read back as an image, saved and
 * decoded again, and shown on screen as a sprite. Drawing goes between begin and end, with layers
 * visited by hand instead of through a scene. Begin redirects framebuffer, viewport and matrices
 * and end puts them back, so pairs may nest but must balance. Read-back images have their top row
 * first, while drawing counts y from the bottom. Other tests cover stencil use, texture sizes and
 * refused requests.
 */
#include "GLFixture.h"
#include "GfxTestUtil.h"
#include "LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <cstdio>
#include <cstring>

using namespace engine;
using namespace testing_support;
using gfx_test::pixelOf;

namespace {

class RenderTextureTest : public GLTest {
protected:
    // Red fills the lower half of the texture, green the upper right quarter.
    static void paintQuarters(RenderTexture* rt, int w, int h) {
        // Blue is the clear colour and remains visible in the upper left quarter, which no layer
        // covers. For 64 x 32, red takes y 0 to 16 and green x 32 to 64 with y 16 to 32. Four
        // unequal corners would expose a flip or mirror.
        rt->beginWithClear(0, 0, 1, 1);
        RefPtr<LayerColor> red(LayerColor::create(Color4B(255, 0, 0, 255), float(w), float(h) / 2));
        RefPtr<LayerColor> green(LayerColor::create(Color4B(0, 255, 0, 255), float(w) / 2, float(h) / 2));
        green->setPosition(Point(float(w) / 2, float(h) / 2));
        // The layers have no parent and no scene, so visiting them here is what draws them; it has
        // to happen before end() switches the target back.
        red->visit();
        green->visit();
        rt->end();
    }

    static std::vector<uint8_t> imageBytes(Image* img) {
        return std::vector<uint8_t>(img->getData(), img->getData() + img->getDataLen());
    }
};

TEST_F(RenderTextureTest, DrawReadBackSaveAndDecodeRoundTrip) {
    const int w = 64, h = 32;
    RenderTexture* rt = RenderTexture::create(w, h);
    ASSERT_NE(rt, nullptr);
    paintQuarters(rt, w, h);

    RefPtr<Image> img(rt->newImage());
    img->release(); // newImage hands over its reference; the RefPtr keeps one
    ASSERT_EQ(img->getWidth(), w);
    ASSERT_EQ(img->getHeight(), h);
    std::vector<uint8_t> px = imageBytes(img);
    // Upright rows: the top row holds the blue and green quarters.
    EXPECT_EQ(pixelOf(px, w, 2, 2), rgba(0, 0, 255));
    EXPECT_EQ(pixelOf(px, w, w - 3, 2), rgba(0, 255, 0));
    EXPECT_EQ(pixelOf(px, w, 2, h - 3), rgba(255, 0, 0));
    EXPECT_EQ(pixelOf(px, w, w - 3, h - 3), rgba(255, 0, 0));

    std::string dir = std::string(ELF_TEST_OUTPUT_DIR) + "/gfx/";
    FileUtils::createDirectory(dir);
    ASSERT_TRUE(rt->saveToFile(dir + "roundtrip.png"));
    RefPtr<Image> png(autoreleased(new Image()));
    ASSERT_TRUE(png->initWithImageFile(dir + "roundtrip.png"));
    EXPECT_EQ(png->getFileType(), Image::Format::PNG);
    // PNG is lossless, so the decoded bytes must match the read-back exactly, row order included.
    EXPECT_EQ(imageBytes(png), px);

    // The format argument decides the encoding, whatever the name says.
    std::string oldWritable = FileUtils::getInstance()->getWritablePath();
    // The bare name below is resolved against the writable path. The save is checked with EXPECT,
    // which carries on after a failure, so the old path is restored either way.
    FileUtils::getInstance()->setWritablePath(dir);
    EXPECT_TRUE(rt->saveToFile("roundtrip.img", RenderTexture::kImageFormatJPEG));
    FileUtils::getInstance()->setWritablePath(oldWritable);
    RefPtr<Image> jpg(autoreleased(new Image()));
    ASSERT_TRUE(jpg->initWithImageFile(dir + "roundtrip.img"));
    EXPECT_EQ(jpg->getFileType(), Image::Format::JPEG);
    std::vector<uint8_t> jpx = imageBytes(jpg);
    // JPEG is lossy, so the probes stay near the corners, away from the colour edges at x 32 and y
    // 16, and a channel may differ by 12. Alpha is left out because JPEG does not store it. The
    // index arithmetic needs both images decoded to 4 bytes per pixel.
    const int probes[][2] = {{4, 4}, {w - 5, 4}, {4, h - 5}, {w - 5, h - 5}};
    for (auto& p : probes)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(jpx[(size_t(p[1]) * w + p[0]) * 4 + c], px[(size_t(p[1]) * w + p[0]) * 4 + c], 12)
                << "at " << p[0] << "," << p[1];
}

TEST_F(RenderTextureTest, SpriteShowsTextureUprightOnScreen) {
    useFrame(128, 64);
    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    paintQuarters(rt, 64, 32);
    rt->setPosition(Point(32, 16)); // the sprite is centred on the node
    scene->addChild(rt);
    Director::getInstance()->runWithScene(scene);
    step();
    // pixelAt counts y from the top of the frame; the image occupies the bottom-left 64x32.
    EXPECT_EQ(pixelAt(2, 64 - 30), rgba(0, 0, 255));
    EXPECT_EQ(pixelAt(61, 64 - 30), rgba(0, 255, 0));
    EXPECT_EQ(pixelAt(2, 64 - 2), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(100, 10), rgba(0, 0, 0)); // outside: the clear colour
}

TEST_F(RenderTextureTest, EndRestoresFramebufferViewportAndMatrices) {
    RenderTexture* outer = RenderTexture::create(32, 32);
    RenderTexture* inner = RenderTexture::create(16, 16);
    ASSERT_TRUE(outer && inner);
    GLint vpBefore[4], fboBefore = -1;
    glGetIntegerv(GL_VIEWPORT, vpBefore);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fboBefore);
    Mat4 projBefore = matrix::top(MatrixMode::Projection);
    matrix::push();
    // An offset other than identity matters here: if end() merely reset the matrix, the comparison
    // below would fail.
    matrix::translate(7, 3, 0); // a visit in progress
    Mat4 mvBefore = matrix::top(MatrixMode::ModelView);

    outer->beginWithClear(0, 0, 0, 1);
    inner->beginWithClear(1, 1, 1, 1);
    // The inner end must return to the outer texture's framebuffer and not to the screen's, so the
    // previous target has to be remembered per texture.
    inner->end();
    GLint fbo = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    EXPECT_EQ(GLuint(fbo), outer->getFramebuffer());
    // Drawing after the inner end still lands in the outer texture.
    RefPtr<LayerColor> red(LayerColor::create(Color4B(255, 0, 0, 255), 8, 8));
    // The square is expected at the outer texture's own corner. Had the (7, 3) offset leaked in,
    // it would cover x 7 to 15 and y 3 to 11, and the probe 2 pixels from the corner would be
    // black.
    red->visit();
    outer->end();

    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    // Compared with the binding saved at the start, since the frame under test need not be
    // framebuffer 0.
    EXPECT_EQ(fbo, fboBefore);
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), std::vector<GLint>(vpBefore, vpBefore + 4));
    // An exact byte comparison works because the old matrix is brought back, not computed anew.
    EXPECT_EQ(0, std::memcmp(matrix::top(MatrixMode::Projection).m, projBefore.m, sizeof projBefore.m));
    EXPECT_EQ(0, std::memcmp(matrix::top(MatrixMode::ModelView).m, mvBefore.m, sizeof mvBefore.m));
    matrix::pop();

    RefPtr<Image> img(outer->newImage());
    img->release();
    std::vector<uint8_t> px(img->getData(), img->getData() + img->getDataLen());
    EXPECT_EQ(pixelOf(px, 32, 2, 31 - 2), rgba(255, 0, 0)); // bottom-left corner
    EXPECT_EQ(pixelOf(px, 32, 20, 5), rgba(0, 0, 0));
    RefPtr<Image> innerImg(inner->newImage());
    innerImg->release();
    // Still white in the middle: the red square drawn after the inner end did not land here.
    EXPECT_EQ(pixelOf(std::vector<uint8_t>(innerImg->getData(), innerImg->getData() + innerImg->getDataLen()), 16, 8,
                      8),
              rgba(255, 255, 255));
}

TEST_F(RenderTextureTest, PackedDepthStencilBufferServesAsStencil) {
    LogCapture logs;
    const int w = 32, h = 16;
    RenderTexture* rt = RenderTexture::create(w, h, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(logs.contains("Could not attach texture to framebuffer"));
    EXPECT_NE(rt->getDepthStencilBuffer(), 0u);

    rt->beginWithClear(0, 0, 0, 1, 1.0f, 0);
    GLint depthType = 0, stencilType = 0;
    // These queries ask about the framebuffer bound now, so they must stand between begin and end.
    // One packed buffer has to show up at both the depth and the stencil attachment.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &depthType);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
    EXPECT_EQ(depthType, GL_RENDERBUFFER);
    EXPECT_EQ(stencilType, GL_RENDERBUFFER);
    // Mark the left half in the stencil, then fill everything where it is marked.
    gl::enableStencil(true);
    // The test passes everywhere and REPLACE writes the reference 1 wherever the mask is drawn.
    // With colour writes off, the mask leaves no trace in the picture.
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    RefPtr<LayerColor> mask(LayerColor::create(Color4B(255, 255, 255, 255), float(w) / 2, float(h)));
    mask->visit();
    // Layers may still be waiting in the queue after visit(). The mask has to be drawn before the
    // colour mask and stencil function change, or it would be drawn under the settings meant for
    // the fill.
    gl::beginCustomDraw();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    RefPtr<LayerColor> fill(LayerColor::create(Color4B(0, 255, 0, 255), float(w), float(h)));
    fill->visit();
    // The same holds here: the fill must be out before the stencil test is switched off, or it
    // would cover the right half too.
    gl::beginCustomDraw();
    gl::enableStencil(false);
    rt->end();

    RefPtr<Image> img(rt->newImage());
    img->release();
    std::vector<uint8_t> px(img->getData(), img->getData() + img->getDataLen());
    EXPECT_EQ(pixelOf(px, w, 3, 8), rgba(0, 255, 0));
    EXPECT_EQ(pixelOf(px, w, w - 3, 8), rgba(0, 0, 0));

    // clearStencil resets the marks: nothing passes the test afterwards.
    rt->clearStencil(0);
    // Plain begin() keeps the picture, so the green from before is still there. If any mark had
    // survived clearStencil, red would replace it at the probe.
    rt->begin();
    gl::enableStencil(true);
    glStencilFunc(GL_EQUAL, 1, 0xff);
    RefPtr<LayerColor> red(LayerColor::create(Color4B(255, 0, 0, 255), float(w), float(h)));
    red->visit();
    gl::beginCustomDraw();
    gl::enableStencil(false);
    rt->end();
    img = rt->newImage();
    img->release();
    px.assign(img->getData(), img->getData() + img->getDataLen());
    EXPECT_EQ(pixelOf(px, w, 3, 8), rgba(0, 255, 0));
}

TEST_F(RenderTextureTest, TextureSizeRoundsToPowersOfTwoOnlyWithoutNPOT) {
    // Without NPOT support each side is rounded up by itself: 100 becomes 128, 50 becomes 64 and
    // 513 becomes 1024. Exact powers, including 1 and 64, stay as they are.
    struct Case {
        unsigned w, h;
        bool npot;
        unsigned ew, eh;
    } cases[] = {
        {100, 50, true, 100, 50}, {100, 50, false, 128, 64}, {64, 64, false, 64, 64}, {1, 3, false, 1, 4},
        {513, 257, false, 1024, 512},
    };
    for (auto& c : cases) {
        unsigned w = 0, h = 0;
        RenderTexture::textureSizeFor(c.w, c.h, c.npot, &w, &h);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h << " npot=" << c.npot;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h << " npot=" << c.npot;
    }
    RenderTexture* rt = RenderTexture::create(100, 50);
    ASSERT_NE(rt, nullptr);
    // The content size stays as asked even where the storage is larger, for example 100 x 50
    // inside 128 x 64, and the sprite shows just that part.
    EXPECT_EQ(rt->getTexture()->getContentSizeInPixels(), Size(100, 50));
    unsigned ew = 0, eh = 0;
    RenderTexture::textureSizeFor(100, 50, Texture2D::supportsNPOT(), &ew, &eh);
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), ew);
    EXPECT_EQ(rt->getTexture()->getPixelsHigh(), eh);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(100, 50));
}

TEST_F(RenderTextureTest, RefusesWhatItCannotDoWithALogLine) {
    LogCapture logs;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);

    RenderTexture* rgb = RenderTexture::create(8, 8, Texture2D::PixelFormat::RGB888);
    ASSERT_NE(rgb, nullptr);
    // An RGB texture can be created and drawn to; it is reading it back as an image that is
    // refused, with null and a log line.
    EXPECT_EQ(rgb->newImage(), nullptr);
    EXPECT_TRUE(logs.contains("only RGBA8888 can be saved as image"));

    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(rt->saveToFile("x.png", 2));
    EXPECT_TRUE(logs.contains("the image can only be saved as JPG or PNG format"));

    RenderTexture::create(8, 8, Texture2D::PixelFormat::A8);
    EXPECT_TRUE(logs.contains("only RGB and RGBA formats are valid for a render texture"));

    // An unbalanced end() leaves the matrices alone.
    Mat4 before = matrix::top(MatrixMode::Projection);
    // This texture was never begun, so end() has to notice that before it touches the matrix
    // stacks; popping here would take away a matrix that belongs to the caller.
    rt->end();
    EXPECT_TRUE(logs.contains("end() without begin()"));
    EXPECT_EQ(0, std::memcmp(matrix::top(MatrixMode::Projection).m, before.m, sizeof before.m));
}

} // namespace
