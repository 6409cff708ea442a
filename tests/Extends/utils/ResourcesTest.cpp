/*
 * Covers how a picture name becomes a sprite frame, and how FileHelper sets up the writable
 * folder, search paths and log redirection. ResidHelper first refuses malformed names; ElfResMap
 * then looks for an atlas plist registered for the name, or else for a single image in the default
 * folder and under the name itself. Loaded frames stay in SpriteFrameCache, so a later request
 * needs no file. The maps, the paths and standard output are process-wide, so several tests put
 * back what they changed.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/utils/FileHelper.h"
#include "Extends/utils/ResidHelper.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace engine;
using namespace elf;
using namespace elf_testing;
using testing_support::LogCapture;
namespace fs = std::filesystem;

class ResourcesTest : public ElfTest {};

TEST(ResidHelperTest, LegalPicturesNeedANameAndAThreeLetterExtension) {
    struct Case {
        const char* resid;
        bool legal;
    };
    // A legal name has at least one character before the dot and exactly three after it, so
    // "a.jpeg" and ".png" both fail. Null is legal input and simply gives false.
    const Case cases[] = {{"a.png", true},  {"btn_ok.jpg", true}, {"x.pkm", true}, {".png", false}, {"abc", false},
                          {"image", false}, {"a.jpeg", false},    {"nil", false},  {"", false},     {nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(ResidHelper::isLegalPic(c.resid), c.legal) << (c.resid ? c.resid : "null");
}

TEST_F(ResourcesTest, MapsStoreReplaceAndClear) {
    // The counter runs for the whole process, so the test compares against its starting value. A
    // failed engine assert is counted here and execution goes on.
    int asserts = assertFailureCount();
    ElfResMap::put("a.png", "one.plist");
    EXPECT_STREQ(ElfResMap::getChars("a.png"), "one.plist");
    ElfResMap::put("a.png", "two.plist"); // reported, then replaced
    EXPECT_EQ(assertFailureCount(), asserts + 1);
    EXPECT_STREQ(ElfResMap::getChars("a.png"), "two.plist");
    EXPECT_EQ(ElfResMap::get("b.png"), nullptr);
    EXPECT_EQ(ElfResMap::getChars(nullptr), nullptr);

    // A name without an entry has scale 1 and type -1, and clear() brings these defaults back.
    EXPECT_FLOAT_EQ(ElfResMap::getScale("a.png"), 1.0f);
    ElfResMap::setScale("a.png", 0.5f);
    // Setting a scale twice is reported like a second put, and again the later value wins.
    ElfResMap::setScale("a.png", 0.25f);
    EXPECT_EQ(assertFailureCount(), asserts + 2);
    EXPECT_FLOAT_EQ(ElfResMap::getScale("a.png"), 0.25f);
    EXPECT_EQ(ElfResMap::getType("a.png"), -1);
    ElfResMap::putType("a.png", 7);
    EXPECT_EQ(ElfResMap::getType("a.png"), 7);

    EXPECT_STREQ(ElfResMap::getDefaultPngDir(), "image/");
    ElfResMap::setDefaultPngDir(nullptr);
    // Null is kept as null and means no default folder; it does not bring back "image/".
    EXPECT_EQ(ElfResMap::getDefaultPngDir(), nullptr);
    ElfResMap::setDefaultPngDir("pics/");
    ElfResMap::clear();
    EXPECT_EQ(ElfResMap::getChars("a.png"), nullptr);
    EXPECT_FLOAT_EQ(ElfResMap::getScale("a.png"), 1.0f);
    EXPECT_EQ(ElfResMap::getType("a.png"), -1);
    // The folder is a setting, not a map entry, so it survives clear().
    EXPECT_STREQ(ElfResMap::getDefaultPngDir(), "pics/");

    ResConverterManager::put("old.png", "new.png");
    ResConverterManager::put("old.png", "newer.png");
    EXPECT_STREQ(ResConverterManager::convert("old.png"), "newer.png");
    // A name without a replacement is returned unchanged, so callers can convert any name.
    EXPECT_STREQ(ResConverterManager::convert("other.png"), "other.png");
    ResConverterManager::clear();
    EXPECT_STREQ(ResConverterManager::convert("old.png"), "old.png");
}

TEST_F(ResourcesTest, SingleImagesComeFromTheDefaultFolderThenTheResidItself) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* red = ElfResMap::getCCSpriteFrameByResid("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(cache->spriteFrameByName("red.png"), red);
    // The second request gives the very same frame object, served from the cache.
    EXPECT_EQ(ElfResMap::getCCSpriteFrameByResid("red.png"), red);

    {
        LogCapture logs;
        // The lookup misses image/loose.png and then finds loose.png. The inner scope ends this
        // capture before the next one starts.
        SpriteFrame* loose = ElfResMap::getCCSpriteFrameByResid("loose.png"); // not under image/
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(loose->getRect().size, Size(10, 10));
        EXPECT_FALSE(logs.contains("cannot load")) << "the default folder's miss is no error";
    }

    ElfResMap::setDefaultPngDir(nullptr);
    EXPECT_NE(ElfResMap::getCCSpriteFrameByResid("image/tile.png"), nullptr);

    // No default folder is set at this point, so absent.png is looked up under its own name only.
    LogCapture logs;
    EXPECT_EQ(ElfResMap::getCCSpriteFrameByResid("abc"), nullptr);
    EXPECT_EQ(ElfResMap::getCCSpriteFrameByResid(nullptr), nullptr);
    EXPECT_TRUE(logs.lines.empty()); // illegal resids are refused silently
    EXPECT_EQ(ElfResMap::getCCSpriteFrameByResid("absent.png"), nullptr);
    EXPECT_EQ(logs.count("cannot load image"), 1) << "a missing picture is reported once";
}

TEST_F(ResourcesTest, AtlasFramesLoadOnceAndFillTheFrameArray) {
    // A private copy of the atlas, removed after the first load.
    fs::path dir = fs::path(ELF_TEST_OUTPUT_DIR) / "elf_atlas_once";
    // copy_file refuses to overwrite, so leftovers of an earlier run must go first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path src = fs::path(ELF_SOURCE_DIR) / "tests/fixtures/elf/atlas";
    fs::copy_file(src / "icons.plist", dir / "icons.plist");
    fs::copy_file(src / "icons.png", dir / "icons.png");
    std::string plist = (dir / "icons.plist").string();
    ElfResMap::put("icon_a.png", plist.c_str());
    ElfResMap::put("icon_b.png", plist.c_str());
    ElfResMap::put("icon_c.png", plist.c_str());

    RefPtr<Array> frames(Array::create());
    // The stale entry shows that loading an atlas replaces the contents of the array: two frames
    // are left, not three.
    frames->addObject(String::create("stale"));
    SpriteFrame* a = ElfResMap::getCCSpriteFrameByResid("icon_a.png", frames);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), Rect(0, 0, 16, 16));
    ASSERT_EQ(frames->count(), 2u);
    for (auto& f : *frames) EXPECT_NE(dynamic_cast<SpriteFrame*>(f.get()), nullptr);

    // With the files gone, icon_b can only come from the frames cached by the first load.
    fs::remove_all(dir);
    SpriteFrame* b = ElfResMap::getCCSpriteFrameByResid("icon_b.png", frames);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getRect(), Rect(16, 0, 16, 16));
    EXPECT_EQ(b->getTexture(), a->getTexture());
    EXPECT_EQ(frames->count(), 2u); // served from the cache: the array is left alone

    LogCapture logs;
    // icon_c is mapped to the plist but is not in the cache, so the failure names both the resid
    // and the plist.
    EXPECT_EQ(ElfResMap::getCCSpriteFrameByResid("icon_c.png"), nullptr);
    EXPECT_TRUE(logs.contains("load icon_c.png in plist " + plist + " failed!"));
}

TEST_F(ResourcesTest, NodesKeepTheirAtlasFrames) {
    ElfResMap::put("icon_b.png", "atlas/icons.plist");
    ElfNode* n = ElfNode::create();
    n->setResid("icon_b.png");
    EXPECT_TRUE(n->isImageShown());
    // The node keeps both frames of the atlas, although it shows only the one at x = 16.
    EXPECT_EQ(n->getResFrames()->count(), 2u);
    EXPECT_EQ(n->getTextureRect(), Rect(16, 0, 16, 16));
}

TEST(FileHelperTest, WritablePathsEndWithASlash) {
    struct Case {
        const char* in;
        const char* stored;
    };
    // An empty path stays empty: adding a slash would turn it into the root folder.
    const Case cases[] = {{"data", "data/"}, {"data/", "data/"}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        FileHelper::setWritablePath(c.in);
        EXPECT_STREQ(FileHelper::getWritablePath(), c.stored);
    }
    std::string engineDir = FileUtils::getInstance()->getWritablePath();
    FileHelper::setWritableRelativePath("saves");
    EXPECT_EQ(std::string(FileHelper::getWritablePath()), engineDir + "saves/");
    // A null relative part selects the engine's own writable folder, without a second slash.
    FileHelper::setWritableRelativePath(nullptr);
    EXPECT_EQ(std::string(FileHelper::getWritablePath()), engineDir);
    EXPECT_EQ(FileHelper::getBundlePath(), nullptr);
}

TEST(FileHelperTest, SearchPathsGoInFront) {
    FileUtils* fu = FileUtils::getInstance();
    // FileUtils is shared with the other tests, so its search paths are saved here and restored at
    // the end.
    std::vector<std::string> saved = fu->getSearchPaths();
    FileHelper::clearSearchPath();
    EXPECT_TRUE(fu->getSearchPaths().empty());
    FileHelper::addSearchPath(ELF_SOURCE_DIR "/tests/fixtures/elf/atlas");
    FileHelper::addSearchPath(ELF_SOURCE_DIR "/tests/fixtures/elf");
    ASSERT_EQ(fu->getSearchPaths().size(), 2u);
    // The path added last is searched first, and a missing final slash is added. icons.plist is
    // still found through the second entry.
    EXPECT_EQ(fu->getSearchPaths()[0], ELF_SOURCE_DIR "/tests/fixtures/elf/");
    EXPECT_TRUE(fu->isFileExist("icons.plist"));
    fu->setSearchPaths(saved);
}

TEST(FileHelperTest, RedirectWritesTheLogIntoTheWritableFolder) {
    fs::path dir = fs::path(ELF_TEST_OUTPUT_DIR) / "elf_redirect";
    fs::remove_all(dir);
    fs::create_directories(dir);
    FileHelper::setWritablePath(dir.string().c_str());

    FileHelper::setRedirect(false); // nothing happens
    EXPECT_FALSE(fs::exists(dir / "log.txt"));

    // Text buffered so far is flushed to the real output before the redirect, and a duplicate of
    // the descriptor is kept for the way back. No assertion stands between redirecting and
    // restoring, so an early return cannot leave the output in the file.
    fflush(stdout);
    int savedStdout = dup(fileno(stdout));
    ASSERT_GE(savedStdout, 0);
    FileHelper::setRedirect(true);
    printf("printed line\n");
    engine::log("logged %s", "line");
    // The flush must come before dup2, or the buffered line would go to the restored output
    // instead of the file. The engine log is detached from the file separately, and clearerr
    // resets the stream's error state.
    fflush(stdout);
    setLogFile(nullptr);
    dup2(savedStdout, fileno(stdout));
    close(savedStdout);
    clearerr(stdout);

    std::ifstream in(dir / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("printed line"), std::string::npos);
    EXPECT_NE(text.str().find("logged line"), std::string::npos);

    // A folder that cannot take the file leaves standard output alone.
    LogCapture logs;
    // The parent folder does not exist either, so the log file cannot be created.
    FileHelper::setWritablePath((dir / "missing" / "deeper").string().c_str());
    FileHelper::setRedirect(true);
    EXPECT_TRUE(logs.contains("cannot redirect output"));
    FileHelper::setWritablePath("");
}
