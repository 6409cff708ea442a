/*
 * Checks the lookup of texts by key, with a property list loaded and without one, directly on a
 * map and through the two singletons scripts use. A key with no entry comes back as itself, less a
 * leading "@".
 */
#include "AppFixture.h"
#include "app/FontManager.h"
#include "app/LanguageManager.h"

using app_testing::AppTest;

namespace {

TEST_F(AppTest, LookupsWithAndWithoutATable) {
    elf::MapManager map;
    struct Case {
        const char* key;
        const char* withTable;
        const char* without;
    } cases[] = {
        {"title", "Title", "title"},
        {"@title", "title", "title"},     // no entry "@title": the key less its "@"
        {"@menu", "Menu entry", "menu"},  // an entry under the "@" key itself
        {"count", "3", "count"},          // scalars are texts in a property list
        {"", "", ""},
        {"@", "", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(map.getValue(c.key), c.without) << c.key;
    map.setMap("language/strings.plist");
    ASSERT_TRUE(map.hasMap());
    // The fallback is not looked up again: "@title" gives "title" and not the table's "Title".
    for (const Case& c : cases) EXPECT_STREQ(map.getValue(c.key), c.withTable) << c.key;
    EXPECT_EQ(map.getValue(nullptr), nullptr);
    // A file that cannot be found drops the earlier table, so "title" is back to its fallback.
    map.setMap("language/missing.plist");
    EXPECT_FALSE(map.hasMap());
    EXPECT_STREQ(map.getValue("title"), "title");
}

TEST_F(AppTest, ManagersAreSingletonsReachableFromScripts) {
    EXPECT_EQ(elf::FontManager::getInstance(), elf::FontManager::getInstance());
    // Both pointers go to the common base because pointers to unrelated classes cannot be
    // compared.
    EXPECT_NE(static_cast<elf::MapManager*>(elf::FontManager::getInstance()),
              static_cast<elf::MapManager*>(elf::LanguageManager::getInstance()));
    ASSERT_TRUE(run("local l = LanguageManager:getInstance() l:setLanguageMap('language/strings.plist')"
                    "a = l:getValue('title') b = FontManager:getInstance():getValue('@Arial')"));
    EXPECT_EQ(text("a"), "Title");
    EXPECT_EQ(text("b"), "Arial");
    // The singleton outlives the test, so its table is cleared.
    elf::LanguageManager::getInstance()->setMap(nullptr);
}

} // namespace
