/*
 * Exercises file lookup, reading, writing and resource decryption through the FileUtils singleton,
 * and then the engine clock. The fixture destroys the singleton before and after each test, so
 * search paths, cached lookups and keys set by one test do not reach the next. Files are created
 * in temporary directories, and LogCapture collects the lines that failing calls must log.
 * Environment variables, the working directory and the clock's fixed step belong to the whole
 * process, so tests that change them have to put them back.
 */
#include "engine/base/XXTea.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "fixtures/PlatformTestUtil.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace {
using engine::FileUtils;
using testutil::LogCapture;
using testutil::TempDir;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }
    // Fetched anew on each use, so no test keeps a pointer to an instance that has been destroyed.
    FileUtils* fu() { return FileUtils::getInstance(); }
    TempDir tmp;
};

TEST_F(FileUtilsTest, SearchPathsAreNormalisedAndKeptUnique) {
    fu()->addSearchPath("a");
    fu()->addSearchPath("b/");
    fu()->addSearchPath("a/");
    // "a/" is the same entry as "a" once the slash is added, so the third call leaves the list as
    // it was.
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"a/", "b/"}));
    // Adding a known path at the front moves it there: {a/, b/} becomes {b/, a/}, and "c" then
    // goes before both.
    fu()->addSearchPath("b", true);
    fu()->addSearchPath("c", true);
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"c/", "b/", "a/"}));
    // The empty entry must stay empty: with a slash added it would name the root directory.
    fu()->setSearchPaths({"x", "x/", "", "y"});
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"x/", "", "y/"})) << "\"\" is the current directory";
    fu()->clearSearchPaths();
    EXPECT_TRUE(fu()->getSearchPaths().empty());
}

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    TempDir one, two;
    one.write("same.txt", "one");
    two.write("same.txt", "two");
    two.write("sub/only-two.txt", "two");
    fu()->setSearchPaths({one.path, two.path});

    EXPECT_EQ(fu()->fullPathForFilename("same.txt"), one.file("same.txt"));
    EXPECT_EQ(fu()->fullPathForFilename("sub/only-two.txt"), two.file("sub/only-two.txt"));
    EXPECT_EQ(fu()->getStringFromFile("same.txt"), "one");

    // Changing the paths must not serve answers cached for the old order.
    fu()->addSearchPath(two.path, true);
    EXPECT_EQ(fu()->fullPathForFilename("same.txt"), two.file("same.txt"));
    fu()->setSearchPaths({one.path});
    // The file exists only in the second directory, which is no longer searched, so the earlier
    // cached hit has to be forgotten and the name comes back as given.
    EXPECT_EQ(fu()->fullPathForFilename("sub/only-two.txt"), "sub/only-two.txt");
    EXPECT_FALSE(fu()->isFileExist("sub/only-two.txt"));
}

// A missing file and an existing absolute path both come back unchanged, so the result alone does
// not tell whether a file exists; isFileExist() does.
TEST_F(FileUtilsTest, NamesThatMatchNothingComeBackUnchanged) {
    std::string existing = tmp.write("abs.txt", "x");
    fu()->setSearchPaths({tmp.path});
    const std::string names[] = {"no/such/file.png", "missing.txt", tmp.file("missing-absolute.txt"), existing, ""};
    for (const auto& name : names) EXPECT_EQ(fu()->fullPathForFilename(name), name);
    EXPECT_TRUE(fu()->isFileExist(existing));
    EXPECT_TRUE(FileUtils::isAbsolutePath(existing));
    EXPECT_FALSE(FileUtils::isAbsolutePath("rel/path"));
}

TEST_F(FileUtilsTest, EmptySearchListMeansTheCurrentDirectory) {
    tmp.write("here.txt", "local");
    // The working directory is shared by the whole process. getcwd() allocates the buffer here, so
    // it is freed after the way back.
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(tmp.path.c_str()), 0);
    fu()->clearSearchPaths();
    // These checks are non-fatal on purpose: an ASSERT failing here would leave the test before
    // chdir(old) and strand later tests in the temporary directory.
    EXPECT_EQ(fu()->fullPathForFilename("here.txt"), "here.txt");
    EXPECT_TRUE(fu()->isFileExist("here.txt"));
    std::string content = fu()->getStringFromFile("here.txt");
    EXPECT_EQ(chdir(old), 0);
    std::free(old);
    EXPECT_EQ(content, "local");
}

TEST_F(FileUtilsTest, PurgeDropsCachedLookups) {
    TempDir one, two;
    two.write("f.txt", "two");
    fu()->setSearchPaths({one.path, two.path});
    EXPECT_EQ(fu()->fullPathForFilename("f.txt"), two.file("f.txt"));
    // The new file is in the directory searched first, so only a remembered answer can still name
    // the second one. This pins down that files appearing behind the cache's back need a purge.
    one.write("f.txt", "one");
    EXPECT_EQ(fu()->fullPathForFilename("f.txt"), two.file("f.txt")) << "answer is cached";
    fu()->purgeCachedEntries();
    EXPECT_EQ(fu()->fullPathForFilename("f.txt"), one.file("f.txt"));
}

TEST_F(FileUtilsTest, MissingOrUnreadableFileGivesEmptyDataAndALogLine) {
    fu()->setSearchPaths({tmp.path});
    tmp.write("dir/inner.txt", "x");
    LogCapture logs;
    // Starts non-zero, as the vector below starts non-empty, to prove that a failed read resets
    // its outputs instead of leaving them alone.
    size_t size = 123;
    EXPECT_TRUE(fu()->getFileData("missing.bin", "rb", &size).empty());
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(logs.contains("Get data from file(missing.bin) failed!")) << logs.all();

    std::vector<uint8_t> out{1};
    EXPECT_FALSE(fu()->getFileData("dir", out)) << "a directory is not a file";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(fu()->getStringFromFile("nope.txt"), "");
    // One line for each of the three failed reads: missing.bin, the directory and nope.txt.
    EXPECT_EQ(logs.lines.size(), 3u) << logs.all();
}

TEST_F(FileUtilsTest, ReadsWholeBinaryFilesThroughTheSearch) {
    std::vector<uint8_t> bytes(40000);
    // The shifted term makes neighbouring 256-byte blocks differ: i = 0 gives 0 and i = 256 gives
    // 1. With the product alone the data would repeat every 256 bytes and could hide a misplaced
    // block.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
    // A zero at the very start exposes any reading that treats the data as a C string.
    bytes[0] = 0;
    tmp.write("data/blob.bin", bytes);
    tmp.write("empty.bin", "");
    fu()->setSearchPaths({tmp.path});

    size_t size = 0;
    EXPECT_EQ(fu()->getFileData("data/blob.bin", "rb", &size), bytes);
    EXPECT_EQ(size, bytes.size());
    std::vector<uint8_t> out{9};
    EXPECT_TRUE(fu()->getFileData("empty.bin", out)) << "an empty file is still a file";
    EXPECT_TRUE(out.empty());
}

TEST_F(FileUtilsTest, WriteToFileCreatesParentsAndReplacesWholeContent) {
    std::string path = tmp.file("a/b/c.bin");
    const std::vector<uint8_t> longer{1, 0, 2, 0, 3, 0, 4};
    // Shorter than the first content, so a write that failed to truncate would leave five old
    // bytes at the end.
    const std::vector<uint8_t> shorter{9, 8};
    ASSERT_TRUE(fu()->writeToFile(path, longer));
    EXPECT_EQ(testutil::readAll(path), longer);
    ASSERT_TRUE(fu()->writeToFile(path, shorter));
    EXPECT_EQ(testutil::readAll(path), shorter);
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(tmp.file("a/b"))) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u) << "no temporary file left behind";

    // A regular file stands where the parent directory would have to be, so the write cannot
    // succeed.
    tmp.write("plain", "x");
    LogCapture logs;
    EXPECT_FALSE(fu()->writeToFile(tmp.file("plain/child.bin"), shorter));
    EXPECT_FALSE(logs.lines.empty());
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParents) {
    EXPECT_TRUE(FileUtils::createDirectory(tmp.file("x/y/z")));
    EXPECT_TRUE(fu()->isDirectoryExist(tmp.file("x/y/z")));
    EXPECT_TRUE(FileUtils::createDirectory(tmp.file("x/y/z"))) << "existing is fine";
    // An existing directory counts as success, but a regular file of that name does not.
    tmp.write("file", "x");
    EXPECT_FALSE(FileUtils::createDirectory(tmp.file("file")));
}

// Points the environment at temporary directories and puts it back afterwards.
class WritablePathTest : public FileUtilsTest {
protected:
    void SetUp() override {
        FileUtilsTest::SetUp();
        save("XDG_DATA_HOME", xdg);
        save("HOME", home);
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", xdg);
        restore("HOME", home);
        FileUtilsTest::TearDown();
    }
    // An empty slot means the variable was unset, which differs from set but empty. The value is
    // copied because getenv()'s pointer may not survive a later setenv().
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    // Unsets a variable that did not exist before, rather than leaving it empty.
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> xdg, home;
};

// Only an absolute XDG_DATA_HOME is honoured; unset, empty and relative values fall back to
// .local/share under HOME. All cases share one FileUtils instance, so the default must follow the
// environment as it changes.
TEST_F(WritablePathTest, DefaultsFollowXdgThenHome) {
    struct Case {
        const char* xdg; // null: unset
        std::string expected;
    };
    setenv("HOME", tmp.file("home").c_str(), 1);
    const Case cases[] = {
        {nullptr, tmp.file("home/.local/share/elf/")},
        {"", tmp.file("home/.local/share/elf/")},
        {"relative/dir", tmp.file("home/.local/share/elf/")},
        {"XDG", tmp.file("xdg/elf/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // "XDG" is a marker for the absolute temporary path, which is known only at run time.
        if (!c.xdg)
            unsetenv("XDG_DATA_HOME");
        else if (std::string(c.xdg) == "XDG")
            setenv("XDG_DATA_HOME", tmp.file("xdg").c_str(), 1);
        else
            setenv("XDG_DATA_HOME", c.xdg, 1);
        EXPECT_EQ(fu()->getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST_F(WritablePathTest, ExplicitPathIsNormalisedAndCreated) {
    setenv("XDG_DATA_HOME", tmp.file("xdg").c_str(), 1);
    fu()->setWritablePath(tmp.file("saves/slot1"));
    EXPECT_EQ(fu()->getWritablePath(), tmp.file("saves/slot1/"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.file("saves/slot1")));
    // An empty path withdraws the explicit choice and brings the environment's default back.
    fu()->setWritablePath("");
    EXPECT_EQ(fu()->getWritablePath(), tmp.file("xdg/elf/"));
}

TEST_F(FileUtilsTest, ResourceDataIsDecryptedForPackedExtensionsOnly) {
    const std::string plain = "\x89PNG pretend image payload";
    auto encrypted = [&](const std::string& key) {
        return engine::xxtea::encrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                      reinterpret_cast<const uint8_t*>(key.data()), key.size());
    };
    struct Case {
        const char* name;
        const char* encryptedWith; // null: stored as plain bytes
        const char* key;
        bool expectPlain;
    };
    const Case cases[] = {
        {"img.png", "secret", "secret", true},
        {"IMG.JPEG", "secret", "secret", true},
        {"photo.Jpg", "secret", "secret", true},
        {"tex.pvr.ccz", "secret", "secret", true},
        {"etc.pkm", "secret", "secret", true},
        {"notes.txt", nullptr, "secret", true},
        {"raw.png", nullptr, "", true},
        {"raw.png", nullptr, "secret", false},
        {"img.png", "secret", "wrong key", false},
        {"png", nullptr, "secret", true},
    };
    fu()->setSearchPaths({tmp.path});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " key=" + c.key);
        if (c.encryptedWith)
            tmp.write(c.name, encrypted(c.encryptedWith));
        else
            tmp.write(c.name, plain);
        // Set in every round, because the instance still holds the key of the case before.
        fu()->setResourceKey(c.key);
        EXPECT_EQ(fu()->getResourceKey(), c.key);
        LogCapture logs;
        std::vector<uint8_t> data = fu()->getResourceData(c.name);
        if (c.expectPlain) {
            EXPECT_EQ(std::string(data.begin(), data.end()), plain);
            EXPECT_TRUE(logs.lines.empty()) << logs.all();
        } else {
            // A failed decryption must give no bytes at all, not the undecrypted content.
            EXPECT_TRUE(data.empty());
            EXPECT_TRUE(logs.contains(std::string("Decrypt resource(") + c.name + ") failed!")) << logs.all();
        }
    }
}

TEST(Clock, ReadingsAreConsistent) {
    // The engine's reading is taken between two time() calls, so it must fall between them
    // whatever the wall clock says.
    std::time_t before = std::time(nullptr);
    uint64_t ms = engine::Clock::currentTimeMillis();
    std::time_t after = std::time(nullptr);
    // time() may run on a coarser clock, hence the second of slack.
    EXPECT_GE(static_cast<int64_t>(ms / 1000), static_cast<int64_t>(before) - 1);
    EXPECT_LE(static_cast<int64_t>(ms / 1000), static_cast<int64_t>(after) + 1);

    double m0 = engine::Clock::monotonicSeconds();
    double c0 = engine::Clock::processorClockSeconds();
    EXPECT_LE(m0, engine::Clock::monotonicSeconds());
    EXPECT_GE(c0, 0.0);
    EXPECT_LE(c0, engine::Clock::processorClockSeconds());
}

TEST(Clock, FixedStepAdvancesOncePerFrameAndRealClocksStayReal) {
    using engine::Clock;
    Clock::setFixedStep(0.02);
    uint64_t ms = Clock::currentTimeMillis();
    double cpu = Clock::processorClockSeconds(), mono = Clock::monotonicSeconds();
    // Burns real processor time so that a clock still running would show it; volatile keeps the
    // loop from being optimised away.
    volatile double sink = 0;
    for (int i = 0; i < 200000; ++i) sink = sink + i * 0.5;
    EXPECT_EQ(ms, Clock::currentTimeMillis()) << "nothing moves between frames";
    EXPECT_EQ(cpu, Clock::processorClockSeconds());
    // 500 * 0.02 s = 10 s. The millisecond clock must match exactly, the floating-point ones to
    // within 1e-9.
    for (int frame = 1; frame <= 500; ++frame) Clock::advanceFrame();
    EXPECT_EQ(ms + 10000, Clock::currentTimeMillis()) << "500 steps of 20 ms, no drift";
    EXPECT_NEAR(cpu + 10.0, Clock::processorClockSeconds(), 1e-9);
    EXPECT_NEAR(mono + 10.0, Clock::monotonicSeconds(), 1e-9);
    EXPECT_LT(Clock::realMonotonicSeconds(), Clock::monotonicSeconds()) << "the real clock did not jump 10 s";

    // Zero returns to real time. It also keeps the frozen clock from reaching tests that run later
    // in this process.
    Clock::setFixedStep(0);
    EXPECT_EQ(0.0, Clock::getFixedStep());
    double real = Clock::realMonotonicSeconds();
    EXPECT_LE(real, Clock::monotonicSeconds());
    // The limit is below the 10 s advanced above, so an offset left over from the fixed steps
    // would fail here.
    EXPECT_LT(Clock::monotonicSeconds() - real, 5.0) << "back on the system clock";
}

} // namespace
