/*
 * Checks two ways of turning a subtree into a picture: a texture object that draws its children
 * into itself, and a node that draws them on the frame and copies the result. Tests build nodes
 * directly, from XML or from Lua, step frames, then read either the texture's own image or the
 * window's pixels. Refresh counts tell whether a frame redrew the texture, apart from what the
 * picture shows. The scale factor and the script engine are shared between tests, so whoever
 * changes them has to put them back or remove them.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/RectangleNode.h"
#include "Extends/node/render/ElfRenderTexture.h"
#include "Extends/node/render/RenderNode.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

class RenderTextureTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(64, 64);
        // The scale factor is static and outlives the test, so TearDown restores this value even
        // after a test that set another.
        savedScale = XMLFactory::getConvertScaleFactor();
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(savedScale);
        ElfTest::TearDown();
    }
    // Returns null when the text does not parse or the factory builds nothing. The fixture holds
    // the parsed document and the root object, so a second call replaces both; the returned set
    // itself is not held here, and a test that steps frames must keep its own reference.
    NodeSet* build(const std::string& xml) {
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "render.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set) keep = set->getRootObject();
        return set;
    }
    // The size is both width and height; with no opacity given the square is opaque.
    static RectangleNode* square(float size, const Color3B& c, uint8_t opacity = 255) {
        RectangleNode* r = RectangleNode::create();
        r->setContentSize(Size(size, size));
        r->setColor(c);
        r->setOpacity(opacity);
        return r;
    }
    // RGBA of the texture at (x, y), y from the top of the picture.
    static uint32_t texel(ElfRenderTexture* rt, int x, int y) {
        Image* image = rt->newCCImage();
        // Stands for "no image" and equals none of the colours the tests expect, so a failed read
        // shows up as a mismatch.
        if (!image) return 0xdeadbeef;
        // Rows run from the top with four bytes a pixel: in a 32 wide picture (8, 8) starts at
        // byte (8 * 32 + 8) * 4 = 1056. Neither coordinate is checked against the size.
        const uint8_t* p = image->getData() + (size_t(y) * image->getWidth() + x) * 4;
        uint32_t v = rgba(p[0], p[1], p[2], p[3]);
        // The caller owns the image that newCCImage returns, so it has to be released once the
        // bytes are copied out.
        image->release();
        return v;
    }
    ElfScene* scene = nullptr;
    float savedScale = 1.0f;
    std::unique_ptr<TiXmlDocument> doc;
    RefPtr<Ref> keep;
};

// Alpha is the lowest byte of a packed pixel, so the narrowing cast alone extracts it.
uint8_t alphaOf(uint32_t px) { return uint8_t(px); }

} // namespace

// The subtree lands in the texture on the first frame, centred on the node's
// content; afterwards only on request or, with auto refresh, every frame.
TEST_F(RenderTextureTest, RefreshesOnceThenOnRequestOrEveryFrame) {
    ElfRenderTexture* rt = ElfRenderTexture::create(32, 32);
    ASSERT_NE(rt, nullptr);
    rt->setContentSize(Size(32, 32));
    RectangleNode* r = square(8, Color3B(255, 0, 0));
    rt->addChild(r);
    // The centre of the 32 x 32 picture is (16, 16), and node y grows upwards while texel y grows
    // downwards: (-8, 8) lands on texel (8, 8), the square covering 4 to 12.
    r->setPosition(Point(-8, 8)); // framework position: left of and above the centre
    scene->addChild(rt);
    // Three frames but one refresh: the second and third must leave the texture alone.
    step(3);
    EXPECT_EQ(rt->getRefreshCount(), 1u);
    EXPECT_EQ(texel(rt, 8, 8), rgba(255, 0, 0)) << "upper left quarter";
    EXPECT_EQ(texel(rt, 24, 24), 0u) << "cleared elsewhere";

    r->setPosition(Point(8, -8));
    step(2);
    EXPECT_EQ(texel(rt, 8, 8), rgba(255, 0, 0)) << "the picture waits for a request";
    EXPECT_EQ(rt->getRefreshCount(), 1u);
    rt->setNeedRefresh(true);
    step();
    EXPECT_FALSE(rt->getNeedRefresh());
    EXPECT_EQ(texel(rt, 8, 8), 0u);
    EXPECT_EQ(texel(rt, 24, 24), rgba(255, 0, 0));

    rt->setAutoRefresh(true);
    step(4);
    // One first refresh, one on request and four automatic ones make 6.
    EXPECT_EQ(rt->getRefreshCount(), 6u);
    rt->setAutoRefresh(false);
    step(2);
    EXPECT_EQ(rt->getRefreshCount(), 6u);
}

// The display sprite is hidden while the subtree is drawn: a half transparent
// child stays half transparent however many times the picture is refreshed.
TEST_F(RenderTextureTest, NeverDrawsItsOwnPictureIntoItself) {
    ElfRenderTexture* rt = ElfRenderTexture::create(16, 16);
    ASSERT_NE(rt, nullptr);
    rt->setContentSize(Size(16, 16));
    rt->addChild(square(16, Color3B(0, 0, 255), 128));
    rt->setAutoRefresh(true);
    scene->addChild(rt);
    // 128 * 128 / 255 is about 64. Were the node's own sprite drawn as well, each later refresh
    // would add to this alpha and the comparison with the first reading would fail.
    step();
    // Alpha blends onto the cleared texture as a * a: 64.
    const uint8_t once = alphaOf(texel(rt, 8, 8));
    EXPECT_NEAR(once, 64, 2);
    step(4);
    EXPECT_EQ(rt->getRefreshCount(), 5u);
    EXPECT_EQ(alphaOf(texel(rt, 8, 8)), once);
    EXPECT_TRUE(rt->getSprite()->isVisible());
    EXPECT_EQ(rt->getSprite()->getParent(), rt);
}

TEST_F(RenderTextureTest, SizesFormatsAndFailures) {
    const bool npot = Texture2D::supportsNPOT();
    ElfRenderTexture* rt = ElfRenderTexture::create(100, 50);
    ASSERT_NE(rt, nullptr);
    // Without support for other sizes the texture grows to the next powers of two, 100 to 128 and
    // 50 to 64, while the content size stays as asked.
    EXPECT_EQ(rt->getRenderTexture()->getPixelsWide(), npot ? 100u : 128u);
    EXPECT_EQ(rt->getRenderTexture()->getPixelsHigh(), npot ? 50u : 64u);
    EXPECT_EQ(rt->getRenderTexture()->getContentSizeInPixels().width, 100);
    // A picture rendered by OpenGL has its bottom row first, so the sprite flips it to show it
    // upright.
    EXPECT_TRUE(rt->getSprite()->isFlipY());
    EXPECT_EQ(rt->getSprite()->getBlendFunc().src, unsigned(GL_SRC_ALPHA));
    // The blend mode has to reach the display sprite too, since that is what puts the picture on
    // the screen.
    rt->setBlendMode(GL_ONE, GL_ONE);
    EXPECT_EQ(rt->getSprite()->getBlendFunc().dst, unsigned(GL_ONE));
    EXPECT_EQ(rt->getBlendFunc().dst, unsigned(GL_ONE));

    testing_support::LogCapture log;
    EXPECT_EQ(ElfRenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(ElfRenderTexture::create(10, -1), nullptr);
    // Scripts pass the pixel format as a plain number, so an unknown one is refused at run time
    // with a log line.
    EXPECT_EQ(ElfRenderTexture::createForScript(10, 10, 9), nullptr);
    EXPECT_TRUE(log.contains("unknown pixel format 9"));

    EXPECT_FALSE(rt->saveToFile("x.bmp", 5));
    EXPECT_TRUE(log.contains("the image can only be saved as JPG or PNG format"));
    EXPECT_FALSE(rt->saveToFile(nullptr));
    // The texture itself can be made in this format; what fails is reading it back as an image.
    ElfRenderTexture* rgb = ElfRenderTexture::create(8, 8, Texture2D::PixelFormat::RGB888);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->newCCImage(), nullptr);
    EXPECT_TRUE(log.contains("only RGBA8888 can be saved as image"));

    // A bool as third argument chooses the alias setting, not a pixel format.
    ElfRenderTexture* smooth = ElfRenderTexture::create(8, 8, false);
    ASSERT_NE(smooth, nullptr);
    EXPECT_FALSE(smooth->getAlias());
}

// The element makes a texture of trunc(Size x scale factor) and draws its
// document children into it on the first frame.
TEST_F(RenderTextureTest, ElementBuildsATextureOfItsScaledSize) {
    // 33 x 21 at 0.5 is 16.5 x 10.5, which is cut to 16 x 10 and not rounded up.
    XMLFactory::setConvertScaleFactor(0.5f);
    NodeSet* set = build(R"(<manifest><ElfNode FullName="root" Size="64,64" Visible="true" Scale="1,1" BlendSrc="770" BlendDst="771" AnchorPosition="0.5,0.5">
        <RenderNode FullName="pic" Size="33,21" Visible="true" Scale="1,1" BlendSrc="770" BlendDst="771" AnchorPosition="0.5,0.5">
          <RectangleNode FullName="box" Size="4,4" Visible="true" Scale="1,1" BlendSrc="770" BlendDst="771" AnchorPosition="0.5,0.5"/>
        </RenderNode>
      </ElfNode></manifest>)");
    ASSERT_NE(set, nullptr);
    // Stepping frames drains autoreleased objects, and the fixture holds the root but not the set.
    RefPtr<NodeSet> holdSet(set);
    ElfRenderTexture* rt = set->getRenderNode("pic");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getRenderTexture()->getContentSizeInPixels().width, 16);
    EXPECT_EQ(rt->getRenderTexture()->getContentSizeInPixels().height, 10);
    scene->addChild(static_cast<Node*>(set->getRootObject()));
    step(2);
    EXPECT_EQ(rt->getRefreshCount(), 1u);
    // The box is 2 x 2 after scaling and sits on the centre (8, 5); with no colour in the document
    // it is white.
    EXPECT_EQ(texel(rt, 8, 5), rgba(255, 255, 255));

    testing_support::LogCapture log;
    // 0.4 * 0.5 is cut to a width of 0, for which no texture can be made.
    NodeSet* bad = build(R"(<manifest><RenderNode FullName="none" Size="0.4,10"/><ElfNode FullName="after"/></manifest>)");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->getRenderNode("none"), nullptr);
    EXPECT_NE(bad->getElfNode("after"), nullptr) << "the rest of the document builds";
    EXPECT_TRUE(log.contains("RenderNode: no render texture"));
}

// The children are drawn at the bottom left of the frame, copied into a
// texture of the node's own (never the cached image's) and shown as its picture.
TEST_F(RenderTextureTest, RenderNodeCopiesItsChildrenIntoAPrivateTexture) {
    RenderNode* rn = RenderNode::create();
    rn->setResid("tile.png"); // 16 x 16
    ASSERT_NE(rn->getTexture(), nullptr);
    // Remembered before the first frame, because the node's texture is replaced once its children
    // have been copied.
    Texture2D* cached = rn->getTexture();
    ElfNode* other = ElfNode::create();
    other->setResid("tile.png");
    scene->addChild(other);
    // Window position (12, 12), clear of both points sampled below.
    other->setPosition(Point(-20, 20));
    RectangleNode* r = square(16, Color3B(0, 255, 0));
    rn->addChild(r);
    r->setPosition(Point(0, 0));
    scene->addChild(rn);
    rn->setPosition(Point(16, -16));
    step(2);
    EXPECT_NE(rn->getTexture(), cached);
    EXPECT_EQ(other->getTexture(), cached);
    // The node shows green at its own place (window 48, 48); the child itself
    // is not drawn anywhere else.
    EXPECT_EQ(pixelAt(48, 48), rgba(0, 255, 0));
    // The 16 x 16 drawing area at the bottom left has its middle at (8, 56).
    EXPECT_EQ(pixelAt(8, 56), 0u) << "cleared after the copy";

    rn->setClearAfterRender(false);
    step();
    EXPECT_EQ(pixelAt(8, 56), rgba(0, 255, 0)) << "the drawing stays under the scene";
}

TEST_F(RenderTextureTest, ScriptsReachBothClasses) {
    // Drops any engine left by an earlier test, so that the one used here comes from
    // init_lua_extends.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    ASSERT_NE(lua, nullptr);
    // The refresh flag is still true at the end: drawing by hand between begin and end does not
    // clear it, and no frame has run.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local rt = ElfRenderTexture:create(16, 8)
        local fmt = ElfRenderTexture:create(16, 8, 0)
        local bad = ElfRenderTexture:create(16, 8, 7)
        rt:beginWithClear(1, 0, 0, 1)
        rt:endToLua()
        local img = rt:newCCImage()
        rt:setAutoRefresh(true)
        local rn = RenderNode:create()
        rn:setClearAfterRender(false)
        result = tostring(img ~= nil) .. " " .. tostring(fmt ~= nil) .. " " .. tostring(bad) .. " " ..
                 tostring(rt:getAutoRefresh()) .. " " .. tostring(rt:getNeedRefresh()) .. " " ..
                 tostring(rn:getClearAfterRender()))"),
              "true true nil true true false");
    // Each node listens for the background event from construction to
    // destruction, so the centre's count shows what the collector freed.
    step(); // drain the autoreleased ones above
    NotificationCenter* centre = NotificationCenter::getInstance();
    const unsigned int before = centre->observerCount();
    // One texture comes from create and one from new_local, so both ways of owning an object from
    // Lua are covered.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local rt = ElfRenderTexture:create(8, 8)
        rt:listenToBackground(nil)
        local own = ElfRenderTexture:new_local()
        own:initWithWidthAndHeight(8, 8, 0)
        result = "made")"),
              "made");
    EXPECT_EQ(centre->observerCount(), before + 2);
    // The first collection runs the finalizers and the second frees what they let go; the step
    // after it drains the autorelease pool. The count is back to its start only when both objects
    // are destroyed.
    lua->executeString("collectgarbage() collectgarbage()");
    step();
    EXPECT_EQ(centre->observerCount(), before);
    ScriptEngineManager::getInstance()->removeScriptEngine();
}
