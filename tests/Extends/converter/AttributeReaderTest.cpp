/*
 * Tests the small readers that turn XML attribute text into values: numbers, booleans, points,
 * sizes, colours, point lists, enumeration words and escaped text. Several tests are tables that
 * feed in one text per row and compare the result, with the emphasis on what missing or malformed
 * input leaves behind. Where a reader writes into a variable passed by the caller, the tests often
 * preset it, so that untouched components show.
 */
#include "LogCapture.h"
#include "Extends/converter/AbstractXMLDataConverter.h"
#include "Extends/converter/EdgeFitTypeHelper.h"
#include "Extends/converter/LayoutModeHelper.h"
#include "Extends/converter/LoopModeHelper.h"
#include "Extends/converter/OrientationHelper.h"
#include "Extends/converter/PullDowmModeHelper.h"
#include "Extends/converter/TextEscapeHelper.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

using namespace elf;
using engine::Point;
using engine::Size;
using testing_support::LogCapture;
using Reader = AbstractXMLDataConverter;

namespace {

// One element parsed from markup, e.g. element(R"(<e A="1"/>)").
std::unique_ptr<TiXmlElement> element(const char* xml) {
    // Returns a clone because doc destroys its own tree when the function returns; the unique_ptr
    // frees the copy. The markup must contain an element, as the root is not checked for null.
    TiXmlDocument doc;
    doc.Parse(xml);
    return std::unique_ptr<TiXmlElement>(static_cast<TiXmlElement*>(doc.RootElement()->Clone()));
}

// The loop-mode reader gives its enumeration; the table compares numbers.
int loopMode(const char* word) { return LoopModeHelper::getLoopMode(word); }

} // namespace

TEST(AttributeReaders, MissingAndMalformedNumbersReadAsZeroWithTheirLogLines) {
    auto e = element(R"(<e F="2.5" Fx="abc" I="7" Iw="seven" S="text"/>)");
    LogCapture log;
    EXPECT_FLOAT_EQ(Reader::readAttrFloat(e.get(), "F"), 2.5f);
    EXPECT_EQ(Reader::readAttrInt(e.get(), "I"), 7);
    EXPECT_STREQ(Reader::readAttrString(e.get(), "S"), "text");
    // A leading number is read, the rest ignored; out of range an int stops at its limit.
    auto lead = element(R"(<e I=" 12px" F="-1.5e1s" Big="99999999999" Small="-99999999999"/>)");
    EXPECT_EQ(Reader::readAttrInt(lead.get(), "I"), 12);
    EXPECT_FLOAT_EQ(Reader::readAttrFloat(lead.get(), "F"), -15.0f);
    EXPECT_EQ(Reader::readAttrInt(lead.get(), "Big"), 2147483647);
    // Written as a difference because 2147483648 alone does not fit in an int.
    EXPECT_EQ(Reader::readAttrInt(lead.get(), "Small"), -2147483647 - 1);
    // Neither ignored trailing text nor a clamped value is logged; only the failures below are.
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(Reader::readAttrFloat(e.get(), "Fx"), 0);
    EXPECT_EQ(Reader::readAttrFloat(e.get(), "Missing"), 0);
    EXPECT_EQ(Reader::readAttrInt(e.get(), "Iw"), 0);
    EXPECT_EQ(Reader::readAttrInt(e.get(), "Missing"), 0);
    EXPECT_STREQ(Reader::readAttrString(e.get(), "Missing"), "");
    // The whole list is compared, so order counts and an extra line fails. A float that does not
    // parse gets the same message as a missing one, while an int has a message of its own for
    // that.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "no attr Fx on read Float!",
                             "no attr Missing on read Float!",
                             "Wrong Type Iw on read Int!",
                             "no attr Missing on read Int!",
                             "no attr Missing on read String!",
                         }));
}

TEST(AttributeReaders, BooleansAreTrueOnlyForTheExactWord) {
    auto e = element(R"(<e T="true" F="false" U="TRUE" One="1"/>)");
    struct Case {
        const char* name;
        // plain is the call without a default, which behaves as if the default were false.
        bool plain, withDefaultTrue, withDefaultFalse;
    } cases[] = {
        {"T", true, true, true},
        {"F", false, true, false}, // present but not "true": the default
        {"U", false, true, false},
        {"One", false, true, false},
        {"Missing", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reader::readAttrBoolean(e.get(), c.name), c.plain);
        EXPECT_EQ(Reader::readAttrBoolean(e.get(), c.name, true), c.withDefaultTrue);
        EXPECT_EQ(Reader::readAttrBoolean(e.get(), c.name, false), c.withDefaultFalse);
    }
}

TEST(AttributeReaders, PointsSizesAndColoursKeepTheComponentsThatDoNotParse) {
    auto e = element(R"(<e P="10,20" Half="3" Bad="x,4" S="1.5,-2" C="1,0,0,0.5" C2="0.25,0.5"/>)");
    Point p(7, 8);
    Reader::readAttrPoint(e.get(), "P", p);
    EXPECT_EQ(p, Point(10, 20));
    // Reset to 7,8 before each read, so a component that was not written shows: "3" sets x and
    // leaves y at 8.
    p = Point(7, 8);
    Reader::readAttrPoint(e.get(), "Half", p);
    EXPECT_EQ(p, Point(3, 8));
    p = Point(7, 8);
    Reader::readAttrPoint(e.get(), "Bad", p); // scanning stops at the first failure
    EXPECT_EQ(p, Point(7, 8));
    Point fresh;
    Reader::readAttrPoint(e.get(), "Missing", fresh);
    EXPECT_EQ(fresh, Point(0, 0));

    Size s;
    Reader::readAttrSize(e.get(), "S", s);
    EXPECT_EQ(s, Size(1.5f, -2));

    float rgba[4] = {9, 9, 9, 9};
    Reader::readAttrColor(e.get(), "C", rgba);
    EXPECT_EQ(std::vector<float>(rgba, rgba + 4), (std::vector<float>{1, 0, 0, 0.5f}));
    // 9 marks the untouched slots: two numbers fill only the first two of the four.
    float partial[4] = {9, 9, 9, 9};
    Reader::readAttrColor(e.get(), "C2", partial);
    EXPECT_EQ(std::vector<float>(partial, partial + 4), (std::vector<float>{0.25f, 0.5f, 9, 9}));
}

TEST(AttributeReaders, PointLists) {
    // Items are found by their opening brace, whatever stands between them, and need two numbers
    // each; "{1}" gives no point.
    struct Case {
        const char* text;
        std::vector<Point> points;
    } cases[] = {
        {"{1,2},{3,4}", {{1, 2}, {3, 4}}},
        {"{1,2}x{3,4}", {{1, 2}, {3, 4}}},
        {"{1,2}{x,4}", {{1, 2}}},         // stops at the first item that does not parse
        {"{1,2}{3,4}{5,6}", {{1, 2}, {3, 4}, {5, 6}}},
        {"{1,2", {{1, 2}}},               // the closing brace is not needed
        {"{1,2}junk", {{1, 2}}},          // no further "{": the end
        {" {1,2}", {}},                    // items start right at the beginning
        {"{}", {}},                        // two characters give nothing
        {"", {}},
        {"{1}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Point> points{{-1, -1}}; // appended to, not replaced
        Reader::parsePointArray(c.text, points, 1, 1);
        std::vector<Point> expected{{-1, -1}};
        expected.insert(expected.end(), c.points.begin(), c.points.end());
        EXPECT_EQ(points, expected);
    }
    auto e = element(R"(<e L="{1,2}{3,4}"/>)");
    std::vector<Point> scaled;
    // The last two arguments multiply x and y separately: {3,4} with 2 and 0.5 becomes 6,2.
    Reader::readAttrPointArray(e.get(), "L", scaled, 2, 0.5f);
    EXPECT_EQ(scaled, (std::vector<Point>{{2, 1}, {6, 2}}));
}

TEST(EnumerationWords, EachReaderMapsItsWordsAndFallsBackToItsDefault) {
    struct Case {
        // A plain function pointer, so that all readers share one table. Unknown words give 2 for
        // edge fit and loop mode and 0 for the other readers; for orientation that 0 is also the
        // value of "Horizontal", so the fallback cannot be told from it.
        int (*read)(const char*);
        const char* word;
        int value;
    } cases[] = {
        {OrientationHelper::getOrientation, "Horizontal", 0},
        {OrientationHelper::getOrientation, "Vertical", 1},
        {OrientationHelper::getOrientation, "Horizontal_R2L", 2},
        {OrientationHelper::getOrientation, "Vertical_B2T", 3},
        {OrientationHelper::getOrientation, "vertical", 0},
        {LayoutModeHelper::getLayoutMode, "Right2Left", 1},
        {LayoutModeHelper::getLayoutMode, "Bottom2Top", 2},
        {LayoutModeHelper::getLayoutMode, "Top2Bottom", 3},
        {LayoutModeHelper::getLayoutMode, "Sideways", 0},
        {EdgeFitTypeHelper::getEdgeFitType, "MinEdge", 0},
        {EdgeFitTypeHelper::getEdgeFitType, "MaxEdge", 1},
        {EdgeFitTypeHelper::getEdgeFitType, "", 2},
        {PullDowmModeHelper::getPullDowmMode, "PullUp", 1},
        {PullDowmModeHelper::getPullDowmMode, "PullFull", 6},
        {PullDowmModeHelper::getPullDowmMode, "PullSideways", 0},
        {loopMode, "LOOP", 0},
        {loopMode, "Loop", 0},
        {loopMode, "Reloop", 1},
        {loopMode, "ENDLESS", 3},
        {loopMode, "loop", 2}, // exact match only
        {loopMode, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(c.read(c.word), c.value);
    }
    // Null is accepted and gives the same default as an unknown word.
    EXPECT_EQ(LoopModeHelper::getLoopMode(nullptr), 2);
    EXPECT_EQ(EdgeFitTypeHelper::getEdgeFitType(nullptr), 2);
}

TEST(TextEscapes, LineBreaksThenBracketsInOrder) {
    // The marks %;@ and %;# open and close a bracket, and the digit after them picks round (0),
    // square (1) or curly (2). In "%;@%;@00" the first match is at the fourth character; it
    // becomes "(" and the scan goes on behind it, leaving "%;@(0". A carriage return with its line
    // feed becomes one line break, not two.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"%;@0x%;#0", "(x)"},
        {"a&#x0D;b", "a\nb"},
        {"a\rb\r\nc", "a\nb\nc"}, // what the parser makes of "&#x0D;" references
        {"%;@1%;#1%;@2%;#2", "[]{}"},
        {"%;@%;@00", "%;@(0"},    // one pass per escape, resuming after each replacement
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TextEscapeHelper::unescape(c.in), c.out);
    }
    EXPECT_EQ(TextEscapeHelper::unescape(nullptr), "");
}
