/*
 * Checks a calendar clock and the label node that displays it: formatting, carrying between units,
 * comparison, listeners and reading from XML and Lua. Times count from 2013-01-01 00:00:00, and a
 * signed rate decides how fast and in which direction they move. Some tests change a date
 * directly; others put the clock node into a scene and let frames advance it, which is when its
 * text is refreshed and due listeners run. Format words and the clock step are static, so the
 * fixture resets them around the tests.
 */
#include "LabelTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/text/TimeNode.h"
#include "Extends/utils/ElfDate.h"
#include "Extends/utils/ElfDateListener.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

// Writes out the complete state of a date so that one comparison covers each unit. The
// milliseconds are cut to a whole number.
std::string fields(ElfDate* d) {
    char b[64];
    std::snprintf(b, sizeof b, "%d-%02d-%02d %02d:%02d:%02d.%03d", d->getYear(), d->getMonth(), d->getDay(),
                  d->getHour(), d->getMinute(), d->getSecond(), static_cast<int>(d->getMilliseconds()));
    return b;
}

class TimeNodeTest : public elf_testing::LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        useFrame(64, 64);
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
        ElfDate::setFormatString("", "", "", "", "", "");
    }
    void TearDown() override {
        // Ends the fixed step of one second that the re-entry test sets, which would otherwise
        // carry over into later tests.
        Clock::setFixedStep(0);
        ElfDate::setFormatString("", "", "", "", "", "");
        LabelTest::TearDown();
    }
    // Called only by tests that need Lua. The old engine is removed first, so lua points at the
    // newly set up one; lua stays null in the other tests.
    void startScripts() {
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        lua->pushObject(scene, "ElfScene");
        lua_setglobal(lua->getLuaState(), "scene");
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    ElfScene* scene = nullptr;
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(TimeNodeTest, EveryFormatOfAFixedTime) {
    RefPtr<ElfDate> d(ElfDate::create());
    // Must come before setDay, because it also puts the date back to 2013-01-01.
    d->setHourMinuteSecond(4, 5, 6);
    d->setDay(3);
    d->setUpdateRate(1);
    // updateTime takes milliseconds and multiplies them by the rate, so 789 at rate 1 fills the
    // millisecond part.
    d->updateTime(789);
    ElfDate::setFormatString("y", "mo", "d", "h", "mi", "s");
    // Day 3 is two days past the base: 52 counted hours, day counter 02.
    const char* expected[] = {"2013/1/3", "3/1/2013", "04:05",    "04:05:06",  "05:06",     "05:06:7",     "06:7",
                              "06:78",    "52:05:06", "52:05",    "02:04",     "02:04:05",  "2d:04:05:06"};
    for (int f = 0; f < 13; ++f) {
        d->setTimeFormat(f);
        EXPECT_STREQ(d->toString(), expected[f]) << "format " << f;
    }
    // Values just outside 0..12 and one far away must give the error text and not read past a
    // table of formats.
    for (int bad : {-1, 13, 1000}) {
        d->setTimeFormat(bad);
        EXPECT_STREQ(d->toString(), "Error TimeFormat");
    }
    d->setDay(1);
    d->setTimeFormat(DayHourMinuteSecond);
    EXPECT_STREQ(d->toString(), "04:05:06") << "the first day prints no day count";
    // A script's day word cannot run past the text buffer.
    ElfDate::setFormatString("", "", std::string(300, 'x').c_str(), "", "", "");
    // Day 9 is eight days past the base, so the long day word is printed; the whole text is cut to
    // 79 characters.
    d->setDay(9);
    EXPECT_EQ(std::string(d->toString()).size(), 79u);
}

TEST_F(TimeNodeTest, CountedHoursKeepTheirLastDigits) {
    // The counted hours are shown modulo 100. 130 hours are stored as day 6, 10:00, which counts
    // back to 5 * 24 + 10 = 130 and shows 30.
    struct Case { int hours; const char* shown; } cases[] = {
        {0, "00:00:00"}, {30, "30:00:00"}, {99, "99:00:00"}, {100, "00:00:00"}, {130, "30:00:00"}};
    RefPtr<ElfDate> d(ElfDate::create());
    d->setTimeFormat(Hour99MinuteSecond);
    for (const Case& c : cases) {
        d->setHourMinuteSecond(c.hours, 0, 0);
        EXPECT_STREQ(d->toString(), c.shown) << c.hours << " hours";
    }
    // Keeps the last digits or pads with zeros to the given width. A negative number keeps its
    // sign within the width, and a width of 0 gives an empty text.
    EXPECT_EQ(ElfDate::getString(123, 2), "23");
    EXPECT_EQ(ElfDate::getString(7, 3), "007");
    EXPECT_EQ(ElfDate::getString(-5, 2), "-5");
    EXPECT_EQ(ElfDate::getString(5, 0), "");
}

TEST_F(TimeNodeTest, NormalisationCarriesAndStepsThroughMonths) {
    RefPtr<ElfDate> d(ElfDate::create());
    d->setHourMinuteSecond(0, 90, 0);
    EXPECT_EQ(fields(d.get()), "2013-01-01 01:30:00.000");
    d->setYearMonthDay(1999, 7, 9);
    EXPECT_EQ(fields(d.get()), "2013-01-01 01:30:00.000") << "the arguments are not used";

    d->setHourMinuteSecond(0, 0, 0);
    d->setUpdateRate(-1);
    // One millisecond at rate -1 borrows through every unit, from milliseconds up to the year.
    d->updateTime(1);
    EXPECT_EQ(fields(d.get()), "2012-12-31 23:59:59.999") << "below the base steps into the previous year";

    // A trillion milliseconds at once carries by division, not one step at a time.
    d->setHourMinuteSecond(0, 0, 0);
    d->setUpdateRate(1000);
    // 1e9 ms at rate 1000 is 1e12 ms, or 1e9 seconds: 11574 days and 6400 seconds. The remainder
    // is 01:46:40.
    d->updateTime(1e9f);
    EXPECT_EQ(fields(d.get()), "2044-09-09 01:46:40.000");

    d->setHourMinuteSecond(0, 0, 0);
    // The setters leave the excess day alone until checkTime. Day 61 minus 31 and 29 is 1 March in
    // 2016; had it been carried while the year was still 2013, it would have become 2 March.
    d->setDay(31 + 29 + 1); // past February of 2016 (a leap year)
    d->setYear(2016);
    d->checkTime();
    EXPECT_EQ(fields(d.get()), "2016-03-01 00:00:00.000");
    // Day 0 steps back to the last day of the month before, which takes that month's length from
    // maxDays.
    d->setDay(0);
    d->checkTime();
    EXPECT_EQ(fields(d.get()), "2016-02-29 00:00:00.000");

    struct Days { int year, month, days; } table[] = {
        {2012, 2, 29}, {2013, 2, 28}, {2100, 2, 29}, {2013, 1, 31}, {2013, 4, 30}, {2013, 8, 31}, {2013, 11, 30}, {2013, 12, 31}};
    for (const Days& t : table) EXPECT_EQ(ElfDate::maxDays(t.year, t.month), t.days) << t.year << "-" << t.month;

    testing_support::LogCapture log;
    d->setHourMinuteSecond(1, 0, 0);
    d->setUpdateRate(1);
    // An infinite step and a rate that is not a number are both rejected: the rate stays 1 and the
    // time stays 01:00:00. Accepted, either would spoil the later arithmetic.
    d->updateTime(std::numeric_limits<float>::infinity());
    d->setUpdateRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(d->getUpdateRate(), 1);
    EXPECT_EQ(fields(d.get()), "2013-01-01 01:00:00.000");
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(TimeNodeTest, ComparisonsAndCopy) {
    RefPtr<ElfDate> a(ElfDate::create()), b(ElfDate::create());
    a->setHourMinuteSecond(1, 2, 3);
    a->setTimeFormat(MinuteSecond);
    a->setUpdateRate(-2);
    b->copy(a.get());
    EXPECT_TRUE(b->isSameTime(a.get()));
    EXPECT_EQ(b->getTimeFormat(), MinuteSecond);
    EXPECT_FLOAT_EQ(b->getUpdateRate(), -2);
    b->updateTime(1); // 2 ms back
    EXPECT_TRUE(a->isAfter(b.get()));
    EXPECT_TRUE(b->isBefore(a.get()));
    // Both comparisons are strict, so a date is neither before nor after itself.
    EXPECT_FALSE(a->isBefore(a.get()));
    EXPECT_FALSE(a->isAfter(a.get()));
    // By time of day b is still 2 ms behind a, so only the year can make it the later one.
    b->setYear(2014);
    EXPECT_TRUE(b->isAfter(a.get())) << "years weigh first";
}

TEST_F(TimeNodeTest, CountDownFiresItsListenerOnceAtZeroAndShowsGo) {
    startScripts();
    testing_support::LogCapture log;
    // The listener is made from a bare function and so waits for the base time 00:00:00. Its
    // handler sets the rate to 0, which freezes the clock just below zero.
    EXPECT_EQ(eval(R"(
        fired = 0 firedAt = -1 frames = 0
        clock = TimeNode:create()
        clock:setHourMinuteSecond(0, 0, 10)
        clock:setUpdateRate(-1)
        clock:setTimeFormat(4)
        caption = LabelNode:create()
        scene:addChild(caption)
        clock:addListener(function()
            fired = fired + 1 firedAt = frames
            caption:setString("Go!")
            clock:setUpdateRate(0)
        end)
        scene:addChild(clock)
        result = clock:getElfDate():toString())"),
              "00:10");
    EXPECT_TRUE(log.contains("[LUA] Add ElfFunc handler: "));
    lua_State* L = lua->getLuaState();
    // Reads a script global as an int and pops it again, so the Lua stack does not grow over
    // repeated calls.
    auto global = [&](const char* name) {
        lua_getglobal(L, name);
        int v = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return v;
    };
    // The frame number is stored before the step so that the handler can record when it ran. Ten
    // seconds take about 600 frames; the loop goes on to 660 so that a second firing would be
    // counted.
    for (int f = 1; f <= 660; ++f) {
        lua->executeString(("frames = " + std::to_string(f)).c_str());
        step();
        // After 30 frames about half a second is gone, so 9.5 seconds remain and the display cuts
        // them to 00:09.
        if (f == 30) {
            EXPECT_EQ(eval("result = clock:getString()"), "00:09");
            EXPECT_EQ(eval("local d = clock:getElfDate() result = d:getSecond() .. ' ' .. d:getMinute()"), "9 0");
        }
    }
    EXPECT_EQ(global("fired"), 1);
    EXPECT_GE(global("firedAt"), 600);
    EXPECT_LE(global("firedAt"), 602);
    EXPECT_EQ(eval("result = caption:getString()"), "Go!");
    // Just below 2013-01-01 00:00:00 the minutes and seconds read 59:59; stopped there.
    EXPECT_EQ(eval("result = clock:getString()"), "59:59");
    EXPECT_TRUE(log.contains("[LUA] Remove ElfFunc handler: ")) << "a fired listener leaves the list";
}

TEST_F(TimeNodeTest, ListenersThatRemoveTheirNodeOrEachOther) {
    startScripts();
    // The first handler removes the second listener, clears the list and takes the clock out of
    // the scene, while the scan that called it is still running. The clock and both listeners are
    // held by local variables and by the handler's closure, not by script globals.
    EXPECT_EQ(eval(R"(
        calls = ""
        local made = TimeNode:create()
        local clock = made
        clock:setUpdateRate(1)
        local second = ElfDateListener:create(function() calls = calls .. "b" end)
        local first = ElfDateListener:create(function()
            calls = calls .. "a"
            clock:removeListener(second)
            clock:clearListeners()
            clock:removeFromParentAndCleanup(true)
        end)
        clock:addListener(first)
        clock:addListener(second)
        scene:addChild(clock)
        made = nil
        result = "ok")"),
              "ok");
    step(3);
    // Collects what the script no longer refers to, and the frames after it would expose a pointer
    // to a collected node or listener.
    lua->executeString("collectgarbage()");
    step(2);
    // Both were due in the same scan; the scan runs on its copy.
    EXPECT_EQ(eval("result = calls"), "ab");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TimeNodeTest, TimeAwayIsCaughtUpOnReentry) {
    RefPtr<TimeNode> clock(TimeNode::create());
    clock->setUpdateRate(1);
    clock->setTimeFormat(HourMinuteSecond);
    // One frame now counts as a whole second, so the five frames below are five seconds.
    Clock::setFixedStep(1.0);
    step();
    scene->addChild(clock.get());
    // No frame passes between adding and removing, so the 5 seconds shown later come entirely from
    // the time off the scene. The RefPtr keeps the clock alive meanwhile.
    scene->removeChild(clock.get(), false);
    for (int i = 0; i < 5; ++i) Clock::advanceFrame();
    scene->addChild(clock.get());
    EXPECT_EQ(fields(clock->getElfDate()), "2013-01-01 00:00:05.000");
    EXPECT_STREQ(clock->getString(), "00:00:05");
    // Off the scene the clock still moves, but neither fires nor shows.
    scene->removeChild(clock.get(), false);
    // update takes seconds, unlike updateTime: 5 + 2 = 7 in the date, while the text still shows
    // 5.
    clock->update(2);
    EXPECT_STREQ(clock->getString(), "00:00:05");
    EXPECT_EQ(clock->getElfDate()->getSecond(), 7);
}

TEST_F(TimeNodeTest, ElementReadsItsClock) {
    // The 90 minutes carry into 01:30:05. The YearMonthDay attribute does not move the date, which
    // stays at the base day.
    auto* clock = build<TimeNode>(R"(<manifest><TimeNode FullName="n" HourMinuteSecond="0,90,5" TimeUpdateRate="-1"
        TimeFormat="HourMinuteSecond" YearMonthDay="2000,2,2" FontSize="20" Visible="true"/></manifest>)");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(fields(clock->getElfDate()), "2013-01-01 01:30:05.000");
    EXPECT_FLOAT_EQ(clock->getUpdateRate(), -1);
    EXPECT_EQ(clock->getTimeFormat(), HourMinuteSecond);
    EXPECT_STREQ(clock->getString(), "01:30:05");
    // Format words must match exactly, including case: hourminute is not recognised and gets
    // format 9, the same as an empty word.
    struct Word { const char* word; int format; } words[] = {{"DayHourMinuteSecond", 12}, {"YearMonthDay", 0}, {"hourminute", 9}, {"", 9}};
    for (const Word& w : words) {
        auto* c = build<TimeNode>(std::string("<manifest><TimeNode FullName=\"n\" TimeFormat=\"") + w.word + "\"/></manifest>");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getTimeFormat(), w.format) << w.word;
        EXPECT_FLOAT_EQ(c->getUpdateRate(), 0) << "a clock without a rate stands still";
    }
    auto* odd = build<TimeNode>(R"(<manifest><TimeNode FullName="n" HourMinuteSecond="x,2"/></manifest>)");
    ASSERT_NE(odd, nullptr);
    // The 2 does not get through either: with the first part unreadable and the third absent, the
    // time as a whole stays at midnight.
    EXPECT_EQ(fields(odd->getElfDate()), "2013-01-01 00:00:00.000") << "what does not parse counts as 0";
}

TEST_F(TimeNodeTest, ScriptSurface) {
    startScripts();
    // 75 seconds carry to 00:01:15 in the default format. 26 hours in format 2 show as 02:00,
    // because a full day has moved into the date. Two calls to getElfDate compare equal in Lua,
    // and adding a plain function returns the listener made for it.
    EXPECT_EQ(eval(R"(
        local d = ElfDate:create()
        d:setHourMinuteSecond(0, 0, 75)
        ElfDate:setFormatString("Y", "M", "D", "H", "m", "s")
        local l = ElfDateListener:create(function() end)
        local t = TimeNode:create()
        t:setTimeFormat(2)
        t:setHourMinuteSecond(26, 0, 0)
        local same = t:getElfDate() == t:getElfDate()
        result = d:toString() .. " " .. ElfDate:getString(1234, 2) .. " " .. ElfDate:maxDays(2016, 2) .. " " ..
                 l:toString() .. " " .. t:toString() .. " " .. tostring(same) .. " " .. tostring(tolua.type(t:addListener(function() end))))"),
              "00:01:15 34 29 00:00:00 02:00 true ElfDateListener");
}
