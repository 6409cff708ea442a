/*
 * Checks the string and array helpers of VeskObject: prefix tests, splitting, joining and
 * inserting one array into another. Split results are engine arrays of strings, which strings()
 * copies into standard vectors so a whole result can be compared at once. The join and insert
 * tests build their input with the split helper, so a broken split shows up there too.
 */
#include "Common/VeskObject.h"
#include "engine/base/AutoreleasePool.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using VESK::VeskObject;

namespace {

// Casts each item to engine::String without checking, so the array must hold nothing else. A null
// array would be dereferenced, which is why callers assert on a null result first or pass one
// built from non-null text.
std::vector<std::string> strings(engine::Array* a) {
    std::vector<std::string> out;
    for (const auto& item : *a) out.push_back(static_cast<engine::String*>(item.get())->str());
    return out;
}

TEST(VeskObjectHelpers, Prefix) {
    EXPECT_TRUE(VeskObject::hasPrefix("controller.main", "controller."));
    EXPECT_TRUE(VeskObject::hasPrefix("abc", ""));
    EXPECT_FALSE(VeskObject::hasPrefix("ab", "abc"));
    EXPECT_FALSE(VeskObject::hasPrefix(nullptr, "a"));
    EXPECT_FALSE(VeskObject::hasPrefix("a", nullptr));
}

TEST(VeskObjectHelpers, SplitKeepsEmptyPieces) {
    struct Case {
        const char* text;
        const char* sep;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {"", ",", {""}},
        {"a::b:c", "::", {"a", "b:c"}},
        {"abc", "", {"abc"}},
        {"aaa", "aa", {"", "a"}},
    };
    for (const Case& c : cases) {
        // Matches are taken left to right and do not overlap: "aaa" by "aa" matches at 0, leaves
        // an empty piece before it and the single "a" after it.
        engine::Array* a = VeskObject::componentsSeparatedByString(c.text, c.sep);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(strings(a), c.pieces) << '"' << c.text << "\" by \"" << c.sep << '"';
    }
    EXPECT_EQ(VeskObject::componentsSeparatedByString(nullptr, ","), nullptr);
    EXPECT_EQ(VeskObject::componentsSeparatedByString("a", nullptr), nullptr);
}

TEST(VeskObjectHelpers, JoinIsTheInverseOfSplit) {
    for (const char* text : {"a,b,c", "a,,b", ",", ""}) {
        engine::String* joined = VeskObject::componentsJoinedByString(VeskObject::componentsSeparatedByString(text, ","), ",");
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->str(), text);
    }
    EXPECT_EQ(VeskObject::componentsJoinedByString(engine::Array::create(), ",")->str(), "");
    EXPECT_EQ(VeskObject::componentsJoinedByString(nullptr, ","), nullptr);
}

TEST(VeskObjectHelpers, InsertKeepsOrder) {
    engine::Array* target = VeskObject::componentsSeparatedByString("a,b,c", ",");
    engine::Array* source = VeskObject::componentsSeparatedByString("x,y,z", ",");
    VeskObject::insertObjects(target, source, 1, 2);
    EXPECT_EQ(strings(target), (std::vector<std::string>{"a", "x", "y", "b", "c"}));
    // Out-of-range counts and positions are clamped rather than trusted.
    VeskObject::insertObjects(target, source, 99, 10);
    // Position 99 falls back to the end, index 5, and the count of 10 to the three items source
    // holds.
    EXPECT_EQ(strings(target), (std::vector<std::string>{"a", "x", "y", "b", "c", "x", "y", "z"}));
    // Inserting an array into itself.
    engine::Array* self = VeskObject::componentsSeparatedByString("p,q", ",");
    VeskObject::insertObjects(self, self, 0, 2);
    EXPECT_EQ(strings(self), (std::vector<std::string>{"p", "q", "p", "q"}));
    // There is nothing to expect here beyond returning from a null target or source.
    VeskObject::insertObjects(nullptr, source, 0, 1);
    VeskObject::insertObjects(target, nullptr, 0, 1);
}

} // namespace
