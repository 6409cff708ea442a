/*
 * Loads small sprite atlases from property lists and checks the frames that the SpriteFrameCache
 * makes of them. SetUp() creates the output folder, writes one 64x64 image that the atlases refer
 * to, and empties the shared cache. Each test then writes its lists with plist() and writeFile(),
 * loads them by full path, and looks frames up by name. The cases cover the four list formats, the
 * release of unused frames and textures, and files that must be refused.
 */
#include "GLFixture.h"
#include "Golden.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include <fstream>
#include <unistd.h>

using namespace engine;
using namespace testing_support;

namespace {

// One folder per process: the test cases run in parallel processes.
std::string outDir() { return std::string(ELF_TEST_OUTPUT_DIR) + "/atlas-" + std::to_string(getpid()) + "/"; }

// Takes a name relative to outDir(); loading the file again needs the full path, outDir() + name.
void writeFile(const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    FileUtils::getInstance()->writeToFile(outDir() + name, bytes);
}

// Puts the frame entries into an otherwise complete list. The text is pasted in without escaping,
// so it must already be well-formed pairs of key and dict; the texture name is given relative to
// the folder of the list.
std::string plist(const std::string& frames, int format, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>" + frames +
           "</dict>\n<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict>\n</dict></plist>\n";
}

struct FrameExpect {
    const char* name;
    Rect rect;
    bool rotated;
    Point offset;
    Size original;
};

} // namespace

class SpriteFrameCacheTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        FileUtils::getInstance()->createDirectory(outDir());
        // Plain opaque white, since only the size of the image is ever checked.
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        writePNG(outDir() + "atlas.png", px, 64, 64);
        // The cache is shared within the process, so frames of an earlier test would otherwise
        // still be found and counted.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    // The assertions guard the pointers used after them. In a helper they end only the helper, so
    // the first missing frame stops the comparison and the test itself carries on.
    void expectFrames(const std::vector<FrameExpect>& want) {
        for (auto& w : want) {
            SCOPED_TRACE(w.name);
            SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(w.name);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->getRect(), w.rect);
            EXPECT_EQ(f->isRotated(), w.rotated);
            EXPECT_EQ(f->getOffset(), w.offset);
            EXPECT_EQ(f->getOriginalSize(), w.original);
            ASSERT_NE(f->getTexture(), nullptr);
            EXPECT_EQ(f->getTexture()->getPixelsWide(), 64u);
        }
    }
};

TEST_F(SpriteFrameCacheTest, ReadsEveryAtlasFormat) {
    // Format 0 stores each number under its own key. The original width is given as -14 and
    // expected as 14, so the sign has to be dropped on reading.
    writeFile("f0.plist", plist("<key>a.png</key><dict><key>x</key><real>1</real><key>y</key><real>2</real>"
                                "<key>width</key><real>10</real><key>height</key><real>12</real>"
                                "<key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real>"
                                "<key>originalWidth</key><integer>-14</integer><key>originalHeight</key><integer>16</integer></dict>",
                                0, "atlas.png"));
    // Format 1 packs the numbers into strings, with the frame as {{x,y},{width,height}}.
    writeFile("f1.plist", plist("<key>b.png</key><dict><key>frame</key><string>{{3,4},{20,10}}</string>"
                                "<key>offset</key><string>{0,2}</string><key>sourceSize</key><string>{22,14}</string></dict>",
                                1, "atlas.png"));
    // Format 2 adds the rotated flag; one frame has it set and one has it clear, so both readings
    // are checked.
    writeFile("f2.plist", plist("<key>c.png</key><dict><key>frame</key><string>{{30,0},{16,8}}</string>"
                                "<key>rotated</key><true/><key>offset</key><string>{-1,0}</string>"
                                "<key>sourceSize</key><string>{18,8}</string></dict>"
                                "<key>d.png</key><dict><key>frame</key><string>{{0,30},{5,5}}</string>"
                                "<key>rotated</key><false/><key>offset</key><string>{0,0}</string>"
                                "<key>sourceSize</key><string>{5,5}</string></dict>",
                                2, "atlas.png"));
    // Format 3 uses other key names and may list aliases. The texture rect is 6x12 as stored while
    // the sprite is 12x6, which makes the two sizes easy to tell apart in the result.
    writeFile("f3.plist", plist("<key>e.png</key><dict><key>aliases</key><array><string>e_alias</string></array>"
                                "<key>spriteOffset</key><string>{2,3}</string><key>spriteSize</key><string>{12,6}</string>"
                                "<key>spriteSourceSize</key><string>{16,12}</string>"
                                "<key>textureRect</key><string>{{40,40},{6,12}}</string>"
                                "<key>textureRotated</key><true/></dict>",
                                3, "atlas.png"));
    auto* cache = SpriteFrameCache::getInstance();
    // The cache is not emptied between the files, so their frames have to live side by side for
    // the checks below.
    for (const char* f : {"f0.plist", "f1.plist", "f2.plist", "f3.plist"})
        EXPECT_TRUE(cache->addSpriteFramesWithFile(outDir() + f)) << f;
    expectFrames({
        {"a.png", Rect(1, 2, 10, 12), false, Point(1, -1), Size(14, 16)},
        {"b.png", Rect(3, 4, 20, 10), false, Point(0, 2), Size(22, 14)},
        {"c.png", Rect(30, 0, 16, 8), true, Point(-1, 0), Size(18, 8)},
        {"d.png", Rect(0, 30, 5, 5), false, Point(0, 0), Size(5, 5)},
        // format 3 keeps the sprite's own size; the texture rect holds only the origin
        {"e.png", Rect(40, 40, 12, 6), true, Point(2, 3), Size(16, 12)},
        {"e_alias", Rect(40, 40, 12, 6), true, Point(2, 3), Size(16, 12)},
    });
    // Every frame of the four files shares the one cached texture.
    EXPECT_EQ(cache->spriteFrameByName("a.png")->getTexture(), cache->spriteFrameByName("e.png")->getTexture());
}

TEST_F(SpriteFrameCacheTest, UnusedFramesAndTexturesAreRemoved) {
    // Two frames of one texture, so that holding only the first shows whether frames are judged
    // one by one.
    writeFile("u.plist", plist("<key>u1.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>"
                               "<key>u2.png</key><dict><key>frame</key><string>{{4,0},{4,4}}</string>"
                               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>",
                               2, "atlas.png"));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(outDir() + "u.plist"));
    // This reference comes on top of the cache's own and is what marks u1.png as used.
    RefPtr<SpriteFrame> held = cache->spriteFrameByName("u1.png");
    // References waiting in the autorelease pool would make both frames look used, so the pool is
    // emptied before the cache decides.
    PoolManager::getInstance()->getCurrentPool()->clear(); // a frame has passed
    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->spriteFrameByName("u1.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("u2.png"), nullptr);
    // With the last outside reference gone, the same call that spared u1.png now has to remove it.
    held = nullptr;
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->count(), 0u);
    // Textures come after frames, because a frame that still exists keeps its texture in use.
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance()->textureForKey(outDir() + "atlas.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BadAtlasFilesAreRefused) {
    // Must exist before the first load, since the messages are checked at the end for all three
    // failures together.
    LogCapture logs;
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(outDir() + "missing.plist"));
    // The text breaks off inside nested dicts, so the file can be opened but not parsed.
    writeFile("broken.plist", "<plist><dict><key>frames</key><dict><key>x</key>");
    EXPECT_FALSE(cache->addSpriteFramesWithFile(outDir() + "broken.plist"));
    // The list itself is well formed and names a frame; only its texture is absent. That separates
    // this failure from the two before.
    writeFile("notex.plist", plist("<key>n.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>", 2,
                                   "nowhere.png"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile(outDir() + "notex.plist"));
    // A refused file must leave nothing behind, not even n.png, whose entry could be read.
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_TRUE(logs.contains("cannot read atlas"));
    EXPECT_TRUE(logs.contains("couldn't load texture"));
}
