/*
 * Pins how a keyed bag of values and an indexed reader over an array convert between text,
 * numbers, booleans and objects, both from C++ and through the Lua binding. The fixture gives each
 * test a script engine and an empty bag; the tests write through the addParamer overloads and read
 * back through the typed getters. Reads that find nothing give fixed fallbacks, and the two
 * classes differ for doubles: 0.0 from the bag, -1.0 from the array reader.
 */
#include "Common/ArrayValues.h"
#include "Common/CommonParamer.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <gtest/gtest.h>
#include <string>

using VESK::ArrayValues;
using VESK::CommonParamer;

namespace {

class ParamerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the engine of an earlier test is removed before init_lua_extends
        // runs, and the pointer is fetched last, so it belongs to the engine this test uses.
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = engine::ScriptEngineManager::getInstance()->getScriptEngine();
        bag = CommonParamer::create();
    }
    void TearDown() override {
        bag = nullptr;
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Turns a null result into a visible "(null)", so a failed lookup shows up in the comparison
    // instead of being dereferenced.
    std::string text(const char* key) {
        engine::String* s = bag->getValueString(key);
        return s ? s->str() : "(null)";
    }
    engine::LuaEngine* lua = nullptr;
    engine::RefPtr<CommonParamer> bag;
};

} // namespace

TEST_F(ParamerTest, EachFormStoresItsText) {
    bag->addParamer("s", "hello");
    bag->addParamer("i", 42);
    bag->addParamer("b", true);
    bag->addParamer("f", false);
    bag->addParamer("d", 2.5);
    // Held here so the pointer stays valid for the comparison below, whatever the bag and the pool
    // do with their references.
    engine::RefPtr<engine::Ref> obj(engine::Array::create());
    bag->addParamer("o", obj.get());
    EXPECT_EQ(text("s"), "hello");
    EXPECT_EQ(text("i"), "42");
    EXPECT_EQ(text("b"), "true");
    EXPECT_EQ(text("f"), "false");
    // Doubles are stored with six decimals, so 2.5 does not come back in its shortest spelling.
    EXPECT_EQ(text("d"), "2.500000");
    EXPECT_EQ(bag->getValueObj("o"), obj.get());
    EXPECT_EQ(text("o"), "(null)") << "an object is not a text";
    EXPECT_EQ(bag->getAllKeys()->count(), 6u);
}

TEST_F(ParamerTest, ReadsOfTextsAndOfWhatIsNotThere) {
    // The same text can read differently by type: "true" is 0 as an int but true as a bool, and
    // "2.5" is cut to 2 as an int.
    struct Case {
        const char* stored;
        int asInt;
        bool asBool;
        double asDouble;
    } cases[] = {
        {"12", 12, true, 12.0}, {"", 0, false, 0.0},       {"0", 0, false, 0.0},
        {"false", 0, false, 0.0}, {"true", 0, true, 0.0}, {"2.5", 2, true, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The key is the same on each pass, so this also relies on a second store replacing the
        // first.
        bag->addParamer("k", c.stored);
        EXPECT_EQ(bag->getValueInt("k"), c.asInt);
        EXPECT_EQ(bag->getValueBool("k"), c.asBool);
        EXPECT_DOUBLE_EQ(bag->getValueDouble("k"), c.asDouble);
    }
    // A null key, a missing key and an object all read as nothing.
    bag->addParamer("obj", static_cast<engine::Ref*>(engine::Array::create()));
    // An absent int reads as -1, while a stored text without a number, such as "true" above, reads
    // as 0; the two can be told apart.
    for (const char* key : {static_cast<const char*>(nullptr), "missing", "obj"}) {
        SCOPED_TRACE(key ? key : "null");
        EXPECT_EQ(bag->getValueInt(key), -1);
        EXPECT_FALSE(bag->getValueBool(key));
        EXPECT_DOUBLE_EQ(bag->getValueDouble(key), 0.0);
        EXPECT_EQ(bag->getValueString(key), nullptr);
    }
    EXPECT_EQ(bag->getValueObj(nullptr), nullptr);
}

TEST_F(ParamerTest, NullKeysAndValuesStoreNothingAndLog) {
    testing_support::LogCapture log;
    bag->addParamer(nullptr, "x");
    bag->addParamer(nullptr, 1);
    bag->addParamer(nullptr, true);
    bag->addParamer(nullptr, 1.0);
    // The casts choose the overload; a bare nullptr would fit both pointer forms and not compile.
    bag->addParamer("k", static_cast<const char*>(nullptr));
    bag->addParamer("k", static_cast<engine::Ref*>(nullptr));
    // Four null keys and two null values, one log line each.
    EXPECT_EQ(log.count("CommonParamer arg invaild!"), 6);
    EXPECT_EQ(bag->getAllKeys()->count(), 0u);
}

TEST_F(ParamerTest, ScriptFormsKeepTextsAsWritten) {
    // A script number takes the double form, so 3 becomes "3.000000", while quoted digits stay
    // text: "007" keeps its zeros and the 21-digit id is not rounded. The nil store adds no key,
    // hence 5 keys from 6 calls.
    std::string r = testing_support::evalScript(lua, R"(
        local p = CommonParamer:create()
        p:addParamer("n", 3)
        p:addParamer("code", "007")
        p:addParamer("id", "123456789012345678901")
        p:addParamer("yes", true)
        p:addParamer("arr", CCArray:create())
        p:addParamer("none", nil)
        local keys = p:getAllKeys():count()
        result = p:getValueString("n"):getCString() .. "|" .. p:getValueString("code"):getCString() .. "|" ..
            p:getValueString("id"):getCString() .. "|" .. p:getValueString("yes"):getCString() .. "|" ..
            tolua.type(p:getValueObj("arr")) .. "|" .. tostring(p:getValueString("arr")) .. "|" .. keys .. "|" ..
            p:getValueInt("missing")
    )");
    EXPECT_EQ(r, "3.000000|007|123456789012345678901|true|CCArray|nil|5|-1");
}

TEST_F(ParamerTest, ArrayValuesReadElementsAndStopAtTheEnd) {
    engine::Array* a = engine::Array::create();
    a->addObject(engine::String::create("7"));
    a->addObject(engine::String::create("false"));
    a->addObject(engine::Array::create());
    engine::RefPtr<ArrayValues> v = ArrayValues::create(a);
    EXPECT_EQ(v->valueInt(0), 7);
    EXPECT_TRUE(v->valueBool(0));
    EXPECT_FALSE(v->valueBool(1));
    EXPECT_DOUBLE_EQ(v->valueDouble(0), 7.0);
    EXPECT_STREQ(v->valueString(0)->getCString(), "7");
    EXPECT_EQ(v->valueObj(2), a->objectAtIndex(2));
    // Indices 0 to 2 are filled, so 3 is the first one past the end.
    for (int i : {3, -1, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v->valueInt(i), -1);
        EXPECT_FALSE(v->valueBool(i));
        EXPECT_DOUBLE_EQ(v->valueDouble(i), -1.0);
        EXPECT_EQ(v->valueObj(i), nullptr);
        EXPECT_EQ(v->valueString(i), nullptr);
    }
    EXPECT_EQ(v->valueInt(2), -1) << "an element that is not a text";
    // A null array is accepted and reads like an empty one.
    engine::RefPtr<ArrayValues> empty = ArrayValues::create(nullptr);
    EXPECT_EQ(empty->valueInt(0), -1);
    EXPECT_EQ(empty->valueObj(0), nullptr);
}
