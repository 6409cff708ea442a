/*
 * Gives a test a script state and keeps the script fixture folder on the file search path while
 * the test runs, filtering it out again afterwards.
 */
#pragma once
#include "../script/ScriptFixture.h"
#include "engine/platform/FileUtils.h"
#include <string>

namespace app_testing {

inline std::string fixtureDir() { return std::string(ELF_SOURCE_DIR) + "/tests/fixtures/script"; }

// A fresh script state, and the fixture folder on the file search path.
class AppTest : public script_testing::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(fixtureDir(), true);
    }
    void TearDown() override {
        // Matching by substring finds the folder even if the stored path differs slightly, for
        // example by a trailing slash; the other paths keep their order.
        auto paths = engine::FileUtils::getInstance()->getSearchPaths();
        std::vector<std::string> kept;
        for (auto& p : paths)
            if (p.find("tests/fixtures/script") == std::string::npos) kept.push_back(p);
        engine::FileUtils::getInstance()->setSearchPaths(kept);
    }
};

} // namespace app_testing
