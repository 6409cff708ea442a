/*
 * Checks the VeskUtils helpers in two ways: called straight from C++, and called from Lua through
 * the binding, where arguments and results are converted. The script tests hand a chunk of Lua
 * asserts to run, so one failing assert fails the whole chunk, and some then read the captured log
 * for what return values cannot show. Their fixture points the engine's writable path at a
 * temporary folder during a test and puts the old path back afterwards.
 */
#include "../script/ScriptFixture.h"
#include "Common/VeskUtils.h"
#include "LogCapture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using VESK::VeskUtils;

// Widths are neither bytes nor characters: a single-byte unit adds 1 and a multi-byte sequence
// adds 2, whatever its length. Two letters and a three-byte character give 1 + 1 + 2 = 4; a
// four-byte character and x give 2 + 1 = 3.
TEST(VeskUtilsTest, Utf8WidthCountsSequencesAsTwo) {
    struct {
        const char* text;
        int width;
    } cases[] = {
        {"", 0},
        {"ab\xe4\xb8\xad", 4},          // two letters and a three-byte character
        {"\xf0\x9f\x98\x80x", 3},
        {"\x80x", 2},                   // a stray continuation byte is a unit of its own
        {"\xff\xfe", 2},
        {"\xe4\xb8", 2},                // a lead byte cut by the end counts 2 and stops there
        {"a\xf0", 3},
    };
    for (auto& c : cases) EXPECT_EQ(VeskUtils::utf8_strlen(c.text), c.width) << c.text;
    // A null pointer counts as empty text.
    EXPECT_EQ(VeskUtils::utf8_strlen(nullptr), 0);
}

TEST(VeskUtilsTest, TextAndTimeHelpers) {
    // 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not wrap into days, so 360000 / 3600 gives 100,
    // while secondToMinute drops the hour and shows 62 minutes as 02.
    EXPECT_EQ(VeskUtils::secondToTimeFormat(3725), "01:02:05");
    EXPECT_EQ(VeskUtils::secondToTimeFormat(360000), "100:00:00");
    EXPECT_EQ(VeskUtils::secondToMinute(3725), "02:05");
    int values[] = {1, 3, 7};
    // A miss returns -(insertion index) - 1: 5 belongs at index 2, giving -3, and 0 at index 0,
    // giving -1. The extra 1 tells a miss at the front from a hit at index 0.
    EXPECT_EQ(VeskUtils::binarySearch(values, 3, 5), -3);
    EXPECT_EQ(VeskUtils::binarySearch(values, 3, 7), 2);
    EXPECT_EQ(VeskUtils::binarySearch(values, 3, 0), -1);
    // Empty pieces are kept, so empty text still gives one piece. The separator is matched as a
    // whole string, and an empty one cuts nothing.
    EXPECT_EQ(VeskUtils::split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(VeskUtils::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(VeskUtils::split("a<>b", "<>"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(VeskUtils::split("ab", ""), (std::vector<std::string>{"ab"}));
    std::string s = "aXa";
    VeskUtils::replace(s, "a", "aa"); // resumes after what it inserted
    EXPECT_EQ(s, "aaXaa");
    VeskUtils::replace(s, "", "z"); // nothing to look for
    EXPECT_EQ(s, "aaXaa");
    EXPECT_EQ(VeskUtils::string2Int(""), 0);
    EXPECT_EQ(VeskUtils::string2Int("42x"), 42);
    // A clock reading in seconds would be a thousand times smaller and fall below the bound.
    long long now = VeskUtils::currentTimeMillis();
    EXPECT_GT(now, 1700000000000LL);
}

class VeskUtilsScriptTest : public script_testing::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array,
        // not a pointer to a literal.
        char pattern[] = "/tmp/elf-veskutils-XXXXXX";
        dir = mkdtemp(pattern);
        saved = engine::FileUtils::getInstance()->getWritablePath();
        // The writable folder lies one level below dir, so a file name climbing out with ../ would
        // land in dir, where a test can look for it and TearDown deletes it.
        engine::FileUtils::getInstance()->setWritablePath(dir + "/inside/");
        std::system(("mkdir -p '" + dir + "/inside'").c_str());
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setWritablePath(saved);
        std::system(("rm -rf '" + dir + "'").c_str());
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    std::string dir, saved;
};

// Lua strings cannot be changed in place, so what C++ writes back through a reference arrives as a
// return value. Indexes from binarySearch stay zero-based although Lua tables start at 1: 7 in {1,
// 3, 7} is found at 2.
TEST_F(VeskUtilsScriptTest, ReferenceArgumentsComeBackFirst) {
    ASSERT_TRUE(run(R"(
        assert(VeskUtils:toLowercase("MiXeD 123") == "mixed 123")
        assert(VeskUtils:replaceChar("a-b-c", 45, 95) == "a_b_c")     -- byte values
        assert(VeskUtils:replace("one two one", "one", "1") == "1 two 1")
        local t = VeskUtils:split("a,,b", ",")
        assert(#t == 3 and t[1] == "a" and t[2] == "" and t[3] == "b")
        assert(VeskUtils:binarySearch({1, 3, 7}, 3, 5) == -3)
        assert(VeskUtils:binarySearch({1, 3, 7}, 10, 7) == 2)         -- a count past the table is cut to it
        assert(VeskUtils:binarySearch({1, 3, 7}, -1, 3) == 1)
        local parts = VeskUtils:componentsCutedByString("[a] and [bc] and [", "[", "]")
        assert(parts:count() == 2 and tolua.cast(parts:objectAtIndex(1), "CCString"):getCString() == "bc")
        assert(VeskUtils:componentsCutedByString("nothing", "[", "]") == nil)
        assert(VeskUtils:MD5Lua("abc", false) == "900150983cd24fb0d6963f7d28e17f72")
        assert(#VeskUtils:MD5Lua("", true) == 5)                       -- d4 1d 8c d9 8f, then a zero byte
        assert(VeskUtils:utf8_strlen("ab\228\184\173") == 4)
        assert(VeskUtils:secondToTimeFormat(3725) == "01:02:05")
        local m = VeskUtils:mapAdd(nil, "k", "v")
        assert(VeskUtils:mapAdd(m, "k2", nil) == m)
        VeskUtils:mapDelete(m)
        assert(VeskUtils:getDeviceUID() == "have not impl" and VeskUtils:BundleValue("x") == "")
        assert(VeskUtils:isPathExistent(""))
    )"));
    EXPECT_NE(errorOf("VeskUtils:binarySearch('no', 1, 1)").find("table expected"), std::string::npos);
}

TEST_F(VeskUtilsScriptTest, StubsLogTheirLines) {
    testing_support::LogCapture log;
    ASSERT_TRUE(run(R"(
        VeskUtils:logFonts() VeskUtils:keepScreen(true) VeskUtils:exitGmae()
        assert(VeskUtils:getOsVersion() == "" and VeskUtils:getNetStatus() == 0)
        VeskUtils:getDeviceName() VeskUtils:getIDFA() VeskUtils:getIDFV()
        VeskUtils:setDeviceToken("t") VeskUtils:getDeviceToken()
        assert(VeskUtils:createFolder("x") == false and VeskUtils:mapLocalPath("p") == "p")
    )"));
    // The lines are compared as literal text, odd spellings and the CCUtils prefix included. Their
    // order is not checked.
    for (const char* line :
         {"VeskUtils::logFonts with out imp!", "VeskUtils::keepScreen with out imp!",
          "VeskUtils::exitGmae not imp on android!", "VeskUtils::getOsVersion not imp on android!",
          "VeskUtils::getDeviceName not imp on android!", "VeskUtils::getIDFA not imp on android!",
          "VeskUtils::getIDFV not imp on android!", "VeskUtils::getNetStatus not imp on android!",
          "VeskUtils::setDeviceToken not imp on android!", "VeskUtils::getDeviceToken not imp on android!",
          "VeskUtils::createFolder is not implemented for this platform, please finish it",
          "CCUtils::mapLocalPath is not implemented for this platform, please finish it"})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(VeskUtilsScriptTest, ServerNamedFilesStayInTheWritableFolder) {
    testing_support::LogCapture log;
    // A 1x1 PNG.
    const char* png = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
    lua_pushstring(L, png);
    lua_setglobal(L, "png");
    ASSERT_TRUE(run(R"(
        assert(VeskUtils:saveBase64Changepic(png, "head.png"))
        assert(VeskUtils:isHeadImgExist("head.png"))
        assert(VeskUtils:getHeadImgPath("head.png"):sub(-16) == "/inside/head.png")
        local t = VeskUtils:getHeadImg("head.png")
        assert(t and t:getPixelsWide() == 1)
        assert(VeskUtils:getHeadImg("missing.png") == nil and VeskUtils:getHeadImgPath("missing.png") == nil)
        for _, name in ipairs({"../outside.png", "a/../../outside.png", "..", "sub\\..\\x"}) do
            assert(VeskUtils:saveBase64Changepic(png, name) == false, name)
            assert(VeskUtils:isHeadImgExist(name) == false and VeskUtils:getHeadImgPath(name) == nil, name)
            assert(VeskUtils:getHeadImg(name) == nil, name)
        end
        assert(VeskUtils:saveBase64Changepic(png, "..dots.png"))   -- not a parent folder
        assert(VeskUtils:saveBase64Changepic("!!!", "empty.png") == false)
    )"));
    // Looks at the disk directly instead of asking VeskUtils, since its own lookups refuse such
    // names and could not reveal a stray file.
    FILE* f = std::fopen((dir + "/outside.png").c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
    EXPECT_TRUE(log.contains("refused the file name ../outside.png"));
    EXPECT_TRUE(log.contains("文件写入出错"));
}

} // namespace
