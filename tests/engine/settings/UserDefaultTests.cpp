/*
 * Checks the settings store: typed values that are changed in memory, written to a file by flush()
 * and read back when a new instance is created. The UserDefaultTest cases work on real files in a
 * fresh temporary folder and destroy the instance whenever the next store() call should load from
 * disk. Crashes and damage are staged by changing files while no instance is alive. The
 * UserDefaultFormat case needs no files and checks encode() and decode() on strings alone.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;
using engine::FileUtils;
using engine::UserDefault;
using testing_support::LogCapture;

// Reads in binary so that comparisons are exact to the byte. A file that doesn't exist gives an
// empty string, just like an empty one, so callers that care must test for it first.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces what the file held. The stream is a temporary, so it is closed, and the bytes written
// out, by the end of the statement.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the final name over the X characters, so this has to be an array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/elf-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // An instance left from earlier is destroyed before the path changes, so the next store()
        // call starts from the new folder.
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir);
    }
    void TearDown() override {
        // Destroying the store flushes it, so this must happen while the path is still set and the
        // folder exists; only then can both go.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        // With an error code, remove_all() reports failure instead of throwing out of TearDown().
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Creates and loads the store on first use. Pointers from before a destroyInstance() are dead,
    // so tests ask again each time.
    UserDefault* store() { return UserDefault::getInstance(); }
    // Drops the instance without flushing, as a killed process would.
    void reopenAfterCrash() {
        // destroyInstance flushes, so snapshot the file and put it back.
        std::string path = UserDefault::getFilePath();
        bool existed = fs::exists(path);
        std::string bytes = existed ? readFile(path) : "";
        UserDefault::destroyInstance();
        // This has to follow destroyInstance(), whose flush would overwrite it. If there was no
        // file before, the one that flush may have made is removed.
        if (existed) writeFile(path, bytes);
        else fs::remove(path);
    }
    std::string dir;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesReopening) {
    // Holds tabs, line breaks, a backslash and multi-byte UTF-8, the characters a text format is
    // likely to damage if it doesn't escape them.
    const std::string tricky = "tab\there\nnew line\\back\r\xE4\xB8\xAD\xE6\x96\x87 end";
    store()->setBoolForKey("CGPlayed", true);
    store()->setBoolForKey("off", false);
    store()->setIntegerForKey("min", INT_MIN);
    store()->setIntegerForKey("max", INT_MAX);
    // The checks below compare exactly, so the stored text must carry enough digits to give back
    // the same bits; one third has no short decimal form.
    store()->setFloatForKey("third", 1.0f / 3.0f);
    store()->setFloatForKey("tiny", FLT_MIN);
    store()->setDoubleForKey("pi", 3.141592653589793);
    store()->setDoubleForKey("big", -1.7976931348623157e308);
    store()->setStringForKey("text", tricky);
    store()->setStringForKey("empty", "");
    store()->setStringForKey("key\twith\nbreaks", "v");
    ASSERT_TRUE(store()->flush());
    UserDefault::destroyInstance();

    UserDefault* s = store();
    EXPECT_TRUE(s->getBoolForKey("CGPlayed"));
    // The default is the opposite of the stored value, so a lost key can't pass for a stored
    // false.
    EXPECT_FALSE(s->getBoolForKey("off", true));
    EXPECT_EQ(s->getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(s->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(s->getFloatForKey("third"), 1.0f / 3.0f);
    EXPECT_EQ(s->getFloatForKey("tiny"), FLT_MIN);
    EXPECT_EQ(s->getDoubleForKey("pi"), 3.141592653589793);
    EXPECT_EQ(s->getDoubleForKey("big"), -1.7976931348623157e308);
    EXPECT_EQ(s->getStringForKey("text"), tricky);
    EXPECT_TRUE(s->hasKey("empty"));
    // An empty string that was stored counts as a value and must not fall back to the default.
    EXPECT_EQ(s->getStringForKey("empty", "default"), "");
    EXPECT_EQ(s->getStringForKey("key\twith\nbreaks"), "v");
    EXPECT_EQ(s->getIntegerForKey("absent", 7), 7);
    // Neither loading nor reading may mark the store as changed.
    EXPECT_FALSE(s->hasPendingChanges());
}

TEST_F(UserDefaultTest, UnflushedChangesAreLostOnlyByACrash) {
    store()->setIntegerForKey("kept", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("kept", 2);
    store()->setIntegerForKey("unsaved", 3);
    reopenAfterCrash();
    // The file still holds the flushed 1; the later 2 was only in memory.
    EXPECT_EQ(store()->getIntegerForKey("kept"), 1);
    EXPECT_FALSE(store()->hasKey("unsaved"));

    // An orderly shutdown writes what is pending.
    store()->setIntegerForKey("kept", 4);
    // Deleting a key that isn't there must not get in the way of saving the pending 4.
    store()->deleteValueForKey("absent-anyway");
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("kept"), 4);
}

TEST_F(UserDefaultTest, ValuesReadAsAnotherTypeConvertOrFallBack) {
    store()->setIntegerForKey("int", 42);
    store()->setDoubleForKey("dbl", 2.75);
    store()->setBoolForKey("yes", true);
    store()->setStringForKey("numtext", "-12");
    store()->setStringForKey("word", "hello");
    store()->setDoubleForKey("huge", 1e300);

    struct Case {
        const char* key;
        bool asBool;
        int asInt;
        double asDouble;
        std::string asString;
    };
    // Defaults used below: bool false, int -1, double -1.5, string "?".
    const Case cases[] = {
        {"int", true, 42, 42.0, "42"},
        {"dbl", true, 2, 2.75, "2.75"},
        {"yes", true, 1, 1.0, "true"},
        {"numtext", true, -12, -12.0, "-12"},
        {"word", false, -1, -1.5, "hello"},
        {"huge", true, -1, 1e300, "1e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store()->getBoolForKey(c.key, false), c.asBool);
        EXPECT_EQ(store()->getIntegerForKey(c.key, -1), c.asInt);
        EXPECT_EQ(store()->getDoubleForKey(c.key, -1.5), c.asDouble);
        EXPECT_EQ(store()->getStringForKey(c.key, "?"), c.asString);
    }
}

TEST_F(UserDefaultTest, NullKeysReadDefaultsAndChangeNothing) {
    LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey(nullptr, 5), 5);
    EXPECT_EQ(store()->getStringForKey(nullptr, "d"), "d");
    store()->setIntegerForKey(nullptr, 1);
    // A refused write must not count as a change, or a later flush would rewrite the file for
    // nothing.
    EXPECT_FALSE(store()->hasPendingChanges());
    EXPECT_TRUE(log.contains("needs a key"));
}

TEST(UserDefaultFormat, EveryTruncationOrSingleByteChangeIsRejected) {
    UserDefault::Entries entries;
    entries["a"] = {UserDefault::Type::Integer, "12"};
    // A tab in the key and a line break and backslash in the value make sure that escaping is
    // covered by the byte changes below.
    entries["b\tc"] = {UserDefault::Type::String, "x\ny\\"};
    entries["d"] = {UserDefault::Type::Bool, "true"};
    const std::string good = UserDefault::encode(entries);

    UserDefault::Entries decoded;
    ASSERT_TRUE(UserDefault::decode(good, decoded));
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_EQ(decoded["b\tc"].text, "x\ny\\");

    // Runs from the empty string up to all but the last byte, so even the loss of the final byte
    // has to be noticed.
    for (size_t len = 0; len < good.size(); ++len)
        EXPECT_FALSE(UserDefault::decode(good.substr(0, len), decoded)) << "prefix of " << len << " bytes";
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // Flipping the lowest bit often leaves text that still parses: '1' becomes '0', which
        // turns 12 into 02. Checking the syntax alone is therefore not enough to reject each
        // change.
        bad[i] = char(bad[i] ^ 0x01);
        EXPECT_FALSE(UserDefault::decode(bad, decoded)) << "byte " << i << " changed";
    }
    // Both halves are valid on their own, so decode() must also refuse data after the end of a
    // store.
    EXPECT_FALSE(UserDefault::decode(good + good, decoded)) << "two stores glued together";
}

TEST_F(UserDefaultTest, CorruptFileIsLoggedSetAsideAndTreatedAsEmpty) {
    store()->setStringForKey("name", "player one");
    store()->setIntegerForKey("level", 9);
    ASSERT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    const std::string path = UserDefault::getFilePath();
    const std::string good = readFile(path);

    // The garbage case passes its length of 7 because the text starts with a zero byte, which
    // would otherwise end it at once. The last case changes one letter and keeps the length.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x00\xff<xml>", 7)},
        {"value changed", [&] {
             std::string s = good;
             s[s.find("player")] = 'P';
             return s;
         }()},
    };
    for (auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // No instance is alive at this point, so the next store() call is the one that meets the
        // damaged file.
        writeFile(path, bytes);
        // Set up before that call, because the message is logged while loading.
        LogCapture log;
        EXPECT_FALSE(store()->hasKey("name"));
        EXPECT_EQ(store()->getIntegerForKey("level", -1), -1);
        EXPECT_TRUE(log.contains("corrupt"));
        EXPECT_EQ(readFile(path + ".corrupt"), bytes) << "the damaged file is kept, not overwritten";

        // The store works normally afterwards.
        store()->setIntegerForKey("level", 1);
        // Destroying the instance saves the new value, and the next call has to load it from a
        // sound file.
        UserDefault::destroyInstance();
        EXPECT_EQ(store()->getIntegerForKey("level"), 1);
        // Ends the instance that the check above created, so the next case can put its own file in
        // place.
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, LeftoverTemporaryFileFromAnInterruptedFlushIsIgnored) {
    store()->setIntegerForKey("coins", 100);
    ASSERT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    const std::string path = UserDefault::getFilePath();
    // Half of a newer store, as a crash in the middle of writing leaves it.
    UserDefault::Entries newer;
    // The value differs from the 100 in the real file, so the check below shows which of the two
    // files was read.
    newer["coins"] = {UserDefault::Type::Integer, "200"};
    std::string partial = UserDefault::encode(newer);
    writeFile(path + ".tmp", partial.substr(0, partial.size() - 5));

    LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey("coins"), 100);
    EXPECT_FALSE(log.contains("corrupt"));
    // Loading also clears the leftover away.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(UserDefaultTest, FailedFlushKeepsTheOldFileAndThePendingChanges) {
    store()->setIntegerForKey("coins", 100);
    ASSERT_TRUE(store()->flush());
    const std::string path = UserDefault::getFilePath();
    const std::string before = readFile(path);

    // The temporary file cannot be created while a directory holds its name.
    fs::create_directory(path + ".tmp");
    store()->setIntegerForKey("coins", 250);
    {
        LogCapture log;
        // The pending 250 must survive this failure in memory while the file keeps 100.
        EXPECT_FALSE(store()->flush());
        EXPECT_TRUE(log.contains("cannot save"));
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(store()->hasPendingChanges());

    // Once the obstacle is gone, the same pending change can be saved without being set again.
    fs::remove(path + ".tmp");
    EXPECT_TRUE(store()->flush());
    // A plain destroyInstance() would flush as well; the staged crash proves that 250 was already
    // in the file.
    reopenAfterCrash();
    EXPECT_EQ(store()->getIntegerForKey("coins"), 250);
}

} // namespace
