/*
 * Checks the helper's random numbers, its lifecycle listener, the system name and clock, and the
 * clearing of cached glyphs. The random tests compute a seed that makes the next draw a chosen
 * value, so the ends of a range are hit on purpose and not by luck. Generator and listener are
 * shared static state, so tests that expect certain draws seed first, and the listener test resets
 * the handler.
 */
#include "AppFixture.h"
#include "LogCapture.h"
#include "app/SystemHelper.h"
#include "engine/text/GlyphCache.h"
#include <set>

using app_testing::AppTest;
using elf::SystemHelper;

namespace {

// The seed whose next draw yields v: the generator steps s -> s * 214013 + 2531011
// and v is bits 16..30 of the new state.
int seedYielding(int v) {
    uint32_t a = 214013u, inv = 1;
    // Each round doubles the number of correct low bits. Starting from 1, which is right in the
    // lowest bit for an odd a, five rounds give 2, 4, 8, 16 and then 32 bits.
    for (int i = 0; i < 5; ++i) inv *= 2 - a * inv; // inverse of a modulo 2^32
    uint32_t next = static_cast<uint32_t>(v) << 16;
    // Runs the step backwards, s = (next - 2531011) * inverse. Unsigned arithmetic wraps modulo
    // 2^32, which is what the inverse relies on.
    return static_cast<int>((next - 2531011u) * inv);
}

TEST(SystemHelperRandom, EndsOfTheUnitInterval) {
    SystemHelper::initRandom(seedYielding(32766));
    EXPECT_EQ(SystemHelper::random(), 1.0f);
    // The largest 15-bit draw gives 0; dividing it like the others would give 32767 / 32766, just
    // above 1.
    SystemHelper::initRandom(seedYielding(32767));
    EXPECT_EQ(SystemHelper::random(), 0.0f);
    SystemHelper::initRandom(seedYielding(16383));
    EXPECT_FLOAT_EQ(SystemHelper::random(), 16383 / 32766.0f);
}

TEST(SystemHelperRandom, RangeExcludesItsUpperEnd) {
    SystemHelper::initRandom(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = SystemHelper::random(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // The four values are 3, 4, 5 and 6. The fixed seed makes the result the same on each run.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(SystemHelperRandom, AllFormsShareOneSequence) {
    SystemHelper::initRandom(99);
    float a = SystemHelper::random();
    int b = SystemHelper::random(0, 1000);
    SystemHelper::initRandom(99);
    // Exact equality is right here, since the same seed replays the same draws. The two forms must
    // be called in the same order as before.
    EXPECT_EQ(SystemHelper::random(), a);
    EXPECT_EQ(SystemHelper::random(0, 1000), b);
    // random(p) draws once and compares.
    SystemHelper::initRandom(seedYielding(32766));
    EXPECT_FALSE(SystemHelper::random(0.99f));
    SystemHelper::initRandom(seedYielding(32766));
    // The draw is exactly 1.0, so the comparison has to accept equality for a probability of 1 to
    // succeed.
    EXPECT_TRUE(SystemHelper::random(1.0f));
}

TEST(SystemHelperRandom, EmptyRangeGivesItsLowerEnd) {
    testing_support::LogCapture log;
    EXPECT_EQ(SystemHelper::random(5, 5), 5);
    EXPECT_EQ(SystemHelper::random(9, 2), 9);
    // One message for the equal bounds and one for the reversed ones.
    EXPECT_EQ(log.count("must be greater"), 2);
    // Extreme bounds do not overflow.
    int v = SystemHelper::random(-2147483647 - 1, 2147483647);
    // The distance between these bounds is 4294967295, more than an int can hold. The lower one is
    // written as a subtraction because 2147483648 does not fit an int either.
    EXPECT_LT(v, 2147483647);
}

TEST_F(AppTest, RandomFromScriptsPicksTheFormByArguments) {
    ASSERT_TRUE(run("SystemHelper:initRandom(7) a = SystemHelper:random(3, 7) b = SystemHelper:random()"
                    "c = SystemHelper:random(2.0) d = type(SystemHelper:random(0.5))"));
    EXPECT_GE(number("a"), 3);
    EXPECT_LT(number("a"), 7);
    EXPECT_GE(number("b"), 0);
    EXPECT_LE(number("b"), 1);
    EXPECT_EQ(text("d"), "boolean");
}

TEST_F(AppTest, LifecycleListenerIsReplacedAndReleased) {
    testing_support::LogCapture log;
    SystemHelper::executeListener(7); // no handler: only the log line
    EXPECT_TRUE(log.contains("$change state 7"));
    ASSERT_TRUE(run("states = '' SystemHelper:setListener(function(s) states = states .. 'a' .. s end)"));
    // Read before the next setListener, which overwrites the static with the second handler's
    // number.
    int first = SystemHelper::sScriptHandler;
    ASSERT_TRUE(run("SystemHelper:setListener(function(s) states = states .. 'b' .. s end)"));
    EXPECT_FALSE(engine->isLiveHandler(first));
    SystemHelper::executeListener(1);
    EXPECT_EQ(text("states"), "b1");
    int second = SystemHelper::sScriptHandler;
    SystemHelper::resetListener();
    EXPECT_FALSE(engine->isLiveHandler(second));
    SystemHelper::executeListener(2);
    EXPECT_EQ(text("states"), "b1");
}

TEST_F(AppTest, SystemNameAndClock) {
    ASSERT_TRUE(run("SystemHelper:setSystemName('android') name = SystemHelper:getSystemName()"
                    "t = SystemHelper:currentTimeMillis() id = SystemHelper:getPlatFormID()"));
    EXPECT_EQ(text("name"), "android");
    // Rules out a clock in seconds, whose count since 1970 is about a thousand times smaller.
    EXPECT_GT(number("t"), 1.6e12);
    EXPECT_EQ(number("id"), 2);
}

} // namespace

TEST(SystemHelperCleanUp, ForgetsCachedGlyphs) {
    engine::GlyphCache::Key key;
    key.glyph = 7;
    engine::GlyphCache::getInstance()->insert(key, engine::GlyphCoverage());
    // Makes sure the glyph really was cached; otherwise the last check would pass without any
    // cleaning.
    ASSERT_NE(engine::GlyphCache::getInstance()->find(key), nullptr);
    SystemHelper::cleanUnusedTexture();
    EXPECT_EQ(engine::GlyphCache::getInstance()->find(key), nullptr);
}
