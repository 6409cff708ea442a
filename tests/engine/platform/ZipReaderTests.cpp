/*
 * Builds a small archive with libzip, reads it back through ZipReader from a file and from memory,
 * then checks how absent, cut and damaged archives fail. SetUp makes the bytes anew for each test
 * and keeps the expected contents beside them, and expectContents compares an open reader with
 * those, however it was opened. Failures to open are kept apart from an archive that opens but
 * holds one bad entry.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipReader.h"
#include "fixtures/PlatformTestUtil.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <zip.h>

namespace {
using engine::FileUtils;
using engine::ZipReader;
using testutil::LogCapture;
using testutil::TempDir;

struct Entry {
    std::string name; // ending in "/" makes a directory
    std::string data;
    bool stored;
};

// Builds an archive with libzip's writer and returns its bytes.
std::vector<uint8_t> makeZip(const TempDir& dir, const std::vector<Entry>& entries) {
    std::string path = dir.file("built.zip");
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    // An ASSERT cannot be used in a function that returns a value, so the empty result carries the
    // failure to the check in SetUp.
    if (!za) return {};
    for (const auto& e : entries) {
        if (e.name.back() == '/') {
            zip_dir_add(za, e.name.c_str(), 0);
            continue;
        }
        // libzip does not copy this buffer and reads it only in zip_close, so the entries must
        // stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        zip_int64_t idx = zip_file_add(za, e.name.c_str(), src, 0);
        EXPECT_GE(idx, 0);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The archive is written to disk here, so the file can be read only after this call.
    EXPECT_EQ(zip_close(za), 0);
    return testutil::readAll(path);
}

class ZipReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        std::string text;
        for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + " of a compressible text\n";
        deflated = text;
        // The length is given because the text holds a zero byte that would otherwise end it: 6 +
        // 1 + 5 + 2 = 14 bytes.
        stored = std::string("stored\0bytes\xff\x01", 14);
        zipBytes = makeZip(tmp, {{"assets/", "", false},
                                 {"assets/a.txt", deflated, false},
                                 {"b.bin", stored, true}});
        ASSERT_FALSE(zipBytes.empty());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    void expectContents(const ZipReader& zip) {
        EXPECT_EQ(zip.entryNames(), (std::vector<std::string>{"assets/a.txt", "b.bin"}));
        EXPECT_TRUE(zip.hasEntry("b.bin"));
        EXPECT_FALSE(zip.hasEntry("c.bin"));
        std::vector<uint8_t> out;
        ASSERT_TRUE(zip.readEntry("assets/a.txt", out));
        EXPECT_EQ(std::string(out.begin(), out.end()), deflated);
        // The same buffer is used again, so a read must replace the old contents and not append to
        // them.
        ASSERT_TRUE(zip.readEntry("b.bin", out));
        EXPECT_EQ(std::string(out.begin(), out.end()), stored);
        std::string first;
        ASSERT_TRUE(zip.readFirstEntry(out, &first));
        EXPECT_EQ(first, "assets/a.txt") << "directories are not entries";

        LogCapture logs;
        // Filled beforehand so that the check for emptiness proves the failed read cleared it.
        out.assign(3, 1);
        EXPECT_FALSE(zip.readEntry("c.bin", out));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(logs.contains("c.bin")) << logs.all();
    }

    TempDir tmp;
    std::string deflated, stored;
    std::vector<uint8_t> zipBytes;
};

TEST_F(ZipReaderTest, ReadsArchiveFromFileThroughTheSearch) {
    tmp.write("pack/game.zip", zipBytes);
    FileUtils::getInstance()->setSearchPaths({tmp.path});
    ZipReader zip;
    ASSERT_TRUE(zip.openFile("pack/game.zip"));
    expectContents(zip);

    std::vector<uint8_t> out;
    EXPECT_TRUE(ZipReader::readFileEntry("pack/game.zip", "b.bin", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), stored);
}

TEST_F(ZipReaderTest, ReadsArchiveFromMemoryItCopied) {
    ZipReader zip;
    {
        std::vector<uint8_t> transient = zipBytes;
        ASSERT_TRUE(zip.openData(transient.data(), transient.size()));
        // Wiping the source before anything is read shows that the reader works from its own copy.
        std::fill(transient.begin(), transient.end(), 0);
    }
    expectContents(zip);

    ZipReader moved(std::move(zip));
    // A reader that was moved from must report itself closed, while the new one keeps the entries.
    EXPECT_FALSE(zip.isOpen());
    EXPECT_TRUE(moved.hasEntry("b.bin"));
}

TEST_F(ZipReaderTest, MissingGarbageAndTruncatedArchivesFailToOpen) {
    ZipReader zip;
    {
        LogCapture logs;
        EXPECT_FALSE(zip.openFile(tmp.file("absent.zip")));
        EXPECT_TRUE(logs.contains("absent.zip")) << logs.all();
    }
    const std::string garbage[] = {"", "PK\x03\x04", "PK\x05\x06", std::string(64, '\0'), "not a zip at all, just text"};
    for (const auto& g : garbage) {
        LogCapture logs;
        EXPECT_FALSE(zip.openData(reinterpret_cast<const uint8_t*>(g.data()), g.size()));
        // Exactly one line for each failure, so a bad archive neither fails silently nor floods
        // the log.
        EXPECT_EQ(logs.lines.size(), 1u);
    }
    // Every prefix of a good archive: the central directory is at the end.
    for (size_t cut = 1; cut < zipBytes.size(); ++cut) {
        EXPECT_FALSE(zip.openData(zipBytes.data(), cut)) << "cut at " << cut;
        // The same reader is tried at every length: a failed open has to leave it closed, and
        // reading from it then fails cleanly.
        EXPECT_FALSE(zip.isOpen());
        std::vector<uint8_t> out;
        EXPECT_FALSE(zip.readFirstEntry(out));
    }
}

TEST_F(ZipReaderTest, DamagedEntryDataFailsToRead) {
    const std::vector<uint8_t> needle(stored.begin(), stored.end());
    // b.bin is stored uncompressed, so its bytes appear in the archive as they are and can be
    // searched for.
    auto at = std::search(zipBytes.begin(), zipBytes.end(), needle.begin(), needle.end());
    ASSERT_NE(at, zipBytes.end());
    // Turns "stored" into "stOred". Sizes and directory stay valid, so the archive still opens,
    // and only the entry's checksum can reveal the change.
    at[2] ^= 0x20;
    ZipReader zip;
    ASSERT_TRUE(zip.openData(zipBytes.data(), zipBytes.size()));
    std::vector<uint8_t> out;
    LogCapture logs;
    EXPECT_FALSE(zip.readEntry("b.bin", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(logs.contains("b.bin")) << logs.all();
    EXPECT_TRUE(zip.readEntry("assets/a.txt", out)) << "other entries are unaffected";
}

} // namespace
