/*
 * Writes Lua modules to a temporary folder in plain, zipped and encrypted form and lets scripts
 * require them through XXTeaLuaLoader. A test packs its source with elfpack, calls configure with
 * the key and zip flag the loader should expect, then runs require and reads globals or the error
 * text. Key and flag must match the way a file was packed; the error tests break that match or
 * damage the bytes on purpose. The loader's settings are static and outlive a test, so the fixture
 * resets them.
 */
#include "ScriptFixture.h"
#include "LogCapture.h"
#include "engine/base/XXTea.h"
#include "engine/platform/FileUtils.h"
#include "lua/XXTeaLuaLoader.h"
#include "tools/pack/ModulePacker.h"
#include <filesystem>
#include <fstream>
#include <unistd.h>

using script_testing::ScriptTest;

namespace {

namespace fs = std::filesystem;

// Modules written to a folder of their own on the search path; the loader's
// statics are restored afterwards.
class ModuleLoaderTest : public ScriptTest {
protected:
    // The base class comes first because the loader is installed on the Lua state it sets up. The
    // process id in the folder name keeps test processes running side by side apart. The name of a
    // parameterized test contains a slash, as in LoadsWhatThePackerWrote/0, so the path can have
    // one more level, which create_directories also makes.
    void SetUp() override {
        ScriptTest::SetUp();
        dir = fs::temp_directory_path() / ("elf-modules-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::FileUtils::getInstance()->addSearchPath(dir.string(), true);
        // Only the flag is saved; the key goes back to null in TearDown.
        savedCompressed = XXTeaLuaLoader::mCompressed;
        XXTeaLuaLoader::setXXTeaKey(nullptr); // installs the loader on this state
    }
    void TearDown() override {
        XXTeaLuaLoader::mCompressed = savedCompressed;
        XXTeaLuaLoader::setXXTeaKey(nullptr);
        auto paths = engine::FileUtils::getInstance()->getSearchPaths();
        std::vector<std::string> kept;
        for (auto& p : paths)
            if (p.find(dir.filename().string()) == std::string::npos) kept.push_back(p);
        engine::FileUtils::getInstance()->setSearchPaths(kept);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        fs::remove_all(dir);
    }

    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        // Binary mode keeps packed bytes from being altered by newline translation.
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Drops remembered file lookups, so that a name looked up earlier is searched for again
        // and the new file is found.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // An empty key means no encryption. The assertion leaves only this helper when packing fails,
    // and the calling test goes on to its next check.
    void writeModule(const std::string& name, const std::string& source, const std::string& key, bool zip) {
        elfpack::PackOptions o;
        o.key = key;
        o.zip = zip;
        std::vector<uint8_t> packed;
        std::string error;
        ASSERT_TRUE(elfpack::packModule(std::vector<uint8_t>(source.begin(), source.end()), name, o, packed, error))
            << error;
        writeBytes(name, packed);
    }

    void configure(const char* key, bool zip) {
        XXTeaLuaLoader::mCompressed = zip;
        XXTeaLuaLoader::setXXTeaKey(key);
    }

    fs::path dir;
    bool savedCompressed = false;
};

// The name is cut at the first ".lua", dots become slashes and the extension is added again:
// "ui.main.lua" gives "ui.main", then "ui/main", then "ui/main.lua". Whatever follows the
// extension is lost, so "x.lua.y" gives "x.lua".
TEST(ModuleNames, DotsBecomeFoldersAndTheExtensionIsOptional) {
    struct Case {
        const char* module;
        const char* file;
    } cases[] = {
        {"ui.main.lua", "ui/main.lua"}, {"ui.main", "ui/main.lua"}, {"main", "main.lua"},
        {"a.b.c", "a/b/c.lua"},         {"x.lua.y", "x.lua"},       {"", ".lua"},
    };
    for (const Case& c : cases) EXPECT_EQ(XXTeaLuaLoader::fileNameForModule(c.module), c.file) << c.module;
}

// A null key stands for no encryption; the tests pass it to the loader as null but to the packer
// as an empty string.
struct PackCase {
    const char* key;
    bool zip;
};

class PackedModuleTest : public ModuleLoaderTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PackedModuleTest, LoadsWhatThePackerWrote) {
    const PackCase& c = GetParam();
    writeModule("ui/main.lua", "local M = {} M.answer = 42 return M", c.key ? c.key : "", c.zip);
    configure(c.key, c.zip);
    testing_support::LogCapture log;
    ASSERT_TRUE(run("local m = require 'ui.main' answer = m.answer same = (require 'ui.main.lua') == m"));
    EXPECT_EQ(number("answer"), 42);
    EXPECT_TRUE(log.contains("[Lua]:load ui/main.lua."));
}

INSTANTIATE_TEST_SUITE_P(Forms, PackedModuleTest,
                         ::testing::Values(PackCase{nullptr, false}, PackCase{nullptr, true}, PackCase{"k3Y9", false},
                                           PackCase{"k3Y9", true}));

struct LoadErrorCase {
    const char* key;
    bool zip;
    const char* prefix;
};

class LoadErrorTest : public ModuleLoaderTest, public ::testing::WithParamInterface<LoadErrorCase> {};

// The module unpacks correctly and fails only when Lua compiles it, so the message must name the
// form that was read. It gives the module with dots and the file with slashes.
TEST_P(LoadErrorTest, SyntaxErrorsNameTheLoaderForm) {
    const LoadErrorCase& c = GetParam();
    writeModule("bad/syntax.lua", "return = 1", c.key ? c.key : "", c.zip);
    configure(c.key, c.zip);
    std::string e = errorOf("require 'bad.syntax'");
    // The prefix is followed directly by " module", so the text for "key" alone does not match a
    // "key&zip" message.
    std::string expected = std::string(c.prefix) + " module bad.syntax from file bad/syntax.lua :\n\t";
    EXPECT_NE(e.find(expected), std::string::npos) << e;
    EXPECT_NE(e.find("\"bad/syntax.lua\"]:1:"), std::string::npos) << e; // the chunk is named after its file
}

INSTANTIATE_TEST_SUITE_P(Messages, LoadErrorTest,
                         ::testing::Values(LoadErrorCase{"k3Y9", true, "error loading key&zip"},
                                           LoadErrorCase{"k3Y9", false, "error loading key"},
                                           LoadErrorCase{nullptr, true, "error loading zip"},
                                           LoadErrorCase{nullptr, false, "error loading2"}));

TEST_F(ModuleLoaderTest, DamagedModulesGiveTheLoadersErrorNotACrash) {
    // Eight bytes, exactly two 32-bit words. The unencrypted file below adds a space to reach
    // nine, which cannot be split into whole words.
    const std::string source = "return 1";
    // Encrypted under another key: decryption fails (or yields garbage the zip check refuses).
    writeModule("wrong/key.lua", source, "othr", true);
    // Not encrypted at all while a key is set: not a whole number of words.
    writeBytes("not/encrypted.lua", {'r', 'e', 't', 'u', 'r', 'n', ' ', '1', ' '});
    // Encrypted, but the plaintext is not a zip archive.
    writeModule("not/zip.lua", source, "k3Y9", false);
    // A truncated archive.
    {
        // No key is set here, so the archive can be cut in half first and encrypted by hand
        // afterwards. Cutting the encrypted bytes instead would spoil the decryption, and the
        // unzip step would not be what is tested.
        elfpack::PackOptions o;
        o.zip = true;
        std::vector<uint8_t> zipped;
        std::string error;
        ASSERT_TRUE(elfpack::packModule(std::vector<uint8_t>(source.begin(), source.end()), "t.lua", o, zipped, error));
        zipped.resize(zipped.size() / 2);
        std::vector<uint8_t> enc = engine::xxtea::encrypt(zipped.data(), zipped.size(),
                                                          reinterpret_cast<const uint8_t*>("k3Y9"), 4);
        writeBytes("cut/zip.lua", enc);
    }
    configure("k3Y9", true);
    for (const char* m : {"wrong.key", "not.encrypted", "not.zip", "cut.zip"}) {
        std::string e = errorOf(std::string("require '") + m + "'");
        EXPECT_NE(e.find(std::string("error loading key&zip module ") + m), std::string::npos) << m << ": " << e;
    }
}

TEST_F(ModuleLoaderTest, MissingModuleFallsThroughToTheOtherLoaders) {
    testing_support::LogCapture log;
    configure(nullptr, false);
    // The loader must report a missing file by returning, not by raising an error, so that require
    // goes on and ends with Lua's own "not found" message.
    std::string e = errorOf("require 'no.such.module'");
    EXPECT_TRUE(log.contains("can not get file data of no/such/module.lua"));
    EXPECT_NE(e.find("module 'no.such.module' not found"), std::string::npos) << e;
    // The standard loaders still work after ours.
    EXPECT_EQ(errorOf("assert(require('string') == string)"), "");
}

TEST_F(ModuleLoaderTest, PackerTurnsAFolderIntoModules) {
    fs::path src = dir / "src";
    fs::create_directories(src / "game");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // packFolder reads it.
    std::ofstream(src / "game" / "rules.lua") << "return { lives = 3 }";
    std::ofstream(src / "boot.lua") << "return 'booted'";
    std::ofstream(src / "notes.txt") << "not a module";
    std::vector<std::string> lines;
    std::string error;
    elfpack::PackOptions o;
    // zip is left at its default, and the configure call below with zip on relies on that default
    // producing zipped modules.
    o.key = "k3Y9";
    int n = elfpack::packFolder(src.string(), (dir / "out").string(), o,
                                [&](const std::string& l) { lines.push_back(l); }, error);
    // The return value is the number of modules packed; notes.txt is not counted. This and the
    // size check stop the test before lines is indexed.
    ASSERT_EQ(n, 2) << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[1/2] boot.lua"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("[2/2] game/rules.lua"), std::string::npos) << lines[1];
    EXPECT_FALSE(fs::exists(dir / "out" / "notes.txt"));
    // The packed files lie one level below the folder already on the search path, so 'boot' would
    // not be found without this entry.
    engine::FileUtils::getInstance()->addSearchPath((dir / "out").string(), true);
    configure("k3Y9", true);
    ASSERT_TRUE(run("lives = require('game.rules').lives booted = require 'boot'"));
    EXPECT_EQ(number("lives"), 3);
    EXPECT_EQ(text("booted"), "booted");
    // A source folder that does not exist gives -1, which keeps it apart from a folder with no
    // modules in it.
    EXPECT_EQ(elfpack::packFolder((dir / "missing").string(), (dir / "x").string(), o, nullptr, error), -1);
}

} // namespace
