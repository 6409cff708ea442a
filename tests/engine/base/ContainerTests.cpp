/*
 * Checks the containers and the string class together, since reference counts and text values are
 * what reveal whether an operation did the right thing. The tests on the fixture create objects
 * through create(), whose first reference belongs to the fixture's pool, so counts are read as one
 * for the pool plus one per holder. Dictionary tests follow key order through replacing, removing
 * and adding again, and the two helpers at the top turn entries and values into plain strings to
 * compare.
 */
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {
using namespace engine;

std::vector<std::string> keysOf(const Dictionary* d) {
    std::vector<std::string> keys;
    for (auto& e : d->entries()) keys.push_back(e.key);
    return keys;
}

std::string text(const Ref* r) {
    // A null pointer also fails the cast, so a missing key yields the marker text and the test
    // reports a mismatch instead of crashing.
    auto* s = dynamic_cast<const String*>(r);
    return s ? s->str() : "<not a string>";
}

class ContainerTest : public ::testing::Test {
protected:
    // Lives until the test ends, so a raw pointer stays readable after a container has dropped its
    // own reference.
    AutoreleasePool pool;
};

TEST_F(ContainerTest, DictionaryKeepsInsertionOrderAcrossReplaceAndRemove) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("1"), "b");
    d->setObject(String::create("2"), "a");
    d->setObject(String::create("3"), "c");
    // Replacing keeps the slot: "a" stays at index 1 and only its value changes.
    d->setObject(String::create("2'"), "a");
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(text(d->objectForKey("a")), "2'");

    d->removeObjectForKey("b");
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"a", "c"}));
    // Lookups after a removal must still find the entries that moved up.
    EXPECT_EQ(text(d->objectForKey("a")), "2'");
    EXPECT_EQ(text(d->objectForKey("c")), "3");
    EXPECT_EQ(d->objectForKey("b"), nullptr);

    // A removed key has lost its place, so setting "b" again appends it after "c".
    d->setObject(String::create("4"), "b");
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(text(d->objectForKey("b")), "4");
    Array* keys = d->allKeys();
    ASSERT_EQ(keys->count(), 3u);
    EXPECT_EQ(text(keys->objectAtIndex(2)), "b");
}

TEST_F(ContainerTest, DictionaryReleasesReplacedAndRemovedValues) {
    Dictionary* d = Dictionary::create();
    String* first = String::create("old");
    String* second = String::create("new");
    d->setObject(first, "k");
    // One reference is the pool's and one the dictionary's.
    EXPECT_EQ(first->retainCount(), 2u);
    d->setObject(second, "k");
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    d->removeObjectForKey("k");
    EXPECT_EQ(second->retainCount(), 1u);
}

TEST_F(ContainerTest, DictionaryValueForKeyOnlyYieldsStrings) {
    Dictionary* d = Dictionary::create();
    d->setObject(Integer::create(3), "n");
    d->setObject(String::create("s"), "s");
    EXPECT_EQ(d->valueForKey("n"), nullptr);
    EXPECT_EQ(d->valueForKey("missing"), nullptr);
    ASSERT_NE(d->valueForKey("s"), nullptr);
    EXPECT_EQ(d->valueForKey("s")->str(), "s");
}

TEST_F(ContainerTest, ArrayRemoveObjectRemovesFirstOccurrenceOnly) {
    Array* a = Array::create();
    String* x = String::create("x");
    String* y = String::create("y");
    String* z = String::create("z");
    // x goes in twice, at indexes 0 and 2; removing the first leaves y, x, z.
    for (Ref* r : {static_cast<Ref*>(x), static_cast<Ref*>(y), static_cast<Ref*>(x), static_cast<Ref*>(z)})
        a->addObject(r);
    a->removeObject(x);
    ASSERT_EQ(a->count(), 3u);
    EXPECT_EQ(a->objectAtIndex(0), y);
    EXPECT_EQ(a->objectAtIndex(1), x);
    EXPECT_EQ(a->objectAtIndex(2), z);
    EXPECT_EQ(a->indexOfObject(x), 1u);

    a->removeObject(String::create("x")); // equal text, different object
    EXPECT_EQ(a->count(), 3u);
}

// One text with the result expected from each conversion.
struct Conversion {
    const char* text;
    int i;
    unsigned u;
    double d;
    bool b;
};

TEST_F(ContainerTest, StringValueConversions) {
    // Only "", "0" and "false" count as false here; "0.0", "FALSE" and "abc" are true. Integer
    // parsing stops at the first character that doesn't fit, so "1e3" gives 1 while the double
    // gives 1000.
    const Conversion cases[] = {
        {"", 0, 0, 0.0, false},
        {"0", 0, 0, 0.0, false},
        {"false", 0, 0, 0.0, false},
        {"true", 0, 0, 0.0, true},
        {"1", 1, 1, 1.0, true},
        {"42", 42, 42, 42.0, true},
        {"-7", -7, static_cast<unsigned>(-7), -7.0, true},
        {"3.75", 3, 3, 3.75, true},
        {"  12", 12, 12, 12.0, true},
        {"0.0", 0, 0, 0.0, true},
        {"FALSE", 0, 0, 0.0, true},
        {"abc", 0, 0, 0.0, true},
        {"1e3", 1, 1, 1000.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i);
        EXPECT_EQ(s->uintValue(), c.u);
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.d);
        EXPECT_FLOAT_EQ(s->floatValue(), static_cast<float>(c.d));
        EXPECT_EQ(s->boolValue(), c.b);
    }
}

TEST_F(ContainerTest, StringFormatAndDataConstructors) {
    // The expected result has 3002 characters, so a formatter that cut its output at a smaller
    // fixed buffer would fail.
    std::string longText(3000, 'q');
    EXPECT_EQ(String::createWithFormat("%s|%d", longText.c_str(), 5)->str(), longText + "|5");
    // The zero in the middle shows that the length comes from the argument; counting up to a
    // terminator would give 1.
    const unsigned char bytes[] = {'a', 0, 'b'};
    EXPECT_EQ(String::createWithData(bytes, 3)->length(), 3u);
    EXPECT_EQ(String::createWithData(nullptr, 5)->length(), 0u);
}

} // namespace

TEST(ArrayCapacity, AHugeHintFromAScriptStillGivesAWorkingArray) {
    // The hint is the largest 32-bit unsigned value, and it must not become a count or an
    // allocation that fails.
    engine::Array* a = engine::Array::createWithCapacity(4294967295u); // a script's -1
    ASSERT_NE(a, nullptr);
    a->addObject(engine::Integer::create(1));
    EXPECT_EQ(a->count(), 1u);
    EXPECT_EQ(engine::Array::createWithCapacity(8)->count(), 0u);
}
