/*
 * Feeds property lists to Plist as text in memory and as files, then checks the object trees, null
 * results and log lines that come back. Most cases parse through the fixture's dictFrom, compare
 * keys with keysOf and compare leaves with str, because scalar elements are read back as String
 * objects. The fixture drops the FileUtils singleton around each test, so search paths set by one
 * cannot reach the next. The last two tests go the other way: they build a tree by hand, write it
 * out and parse what was written.
 */
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "fixtures/PlatformTestUtil.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {
using namespace engine;
using testutil::LogCapture;
using testutil::TempDir;

// Some documents below leave this prolog out, so parsing is checked both with and without the
// declaration and DOCTYPE.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// A missing key arrives as null, which dynamic_cast passes through, so the marker text covers both
// absence and a wrong type. An expected "" can therefore not be met by a key that is not there.
std::string str(Ref* r) {
    auto* s = dynamic_cast<String*>(r);
    return s ? s->str() : "<not a string>";
}

// Follows the order of entries(), so comparing two results checks the order of the keys as well as
// their presence.
std::vector<std::string> keysOf(const Dictionary* d) {
    std::vector<std::string> keys;
    for (auto& e : d->entries()) keys.push_back(e.key);
    return keys;
}

class PlistTest : public ::testing::Test {
protected:
    // Dropped before as well as after the test, so a singleton left behind by some other fixture
    // does not matter either.
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }

    // The name only labels the log lines, as in "Plist(test.plist)". Callers pass temporary
    // strings, so the returned tree must own its text: the XML is gone by the time the values are
    // compared.
    Dictionary* dictFrom(const std::string& xml, const std::string& name = "test.plist") {
        return Plist::dictionaryWithData(xml.data(), xml.size(), name);
    }

    // As a member it lives from before SetUp until after TearDown, which is why tests can hold raw
    // pointers from create() and the parser without releasing them.
    AutoreleasePool pool;
    TempDir tmp;
};

TEST_F(PlistTest, EveryElementTypeInDocumentOrder) {
    const std::string xml = std::string(kHeader) +
                            "<plist version=\"1.0\">\n<dict>\n"
                            "  <key>name</key><string>hero</string>\n"
                            "  <key>count</key><integer> 42 </integer>\n"
                            "  <key>ratio</key><real>0.5</real>\n"
                            "  <key>on</key><true/>\n"
                            "  <key>off</key><false/>\n"
                            "  <!-- comments are ignored -->\n"
                            "  <key>when</key><date>2013-01-02T03:04:05Z</date>\n"
                            "  <key>blob</key><data>\n\tAAEC\n\t</data>\n"
                            "  <key>empty</key><string/>\n"
                            "  <key>spaced</key><string>  two  words\r\n\tnext line </string>\n"
                            "  <key>escaped</key><string>a &amp; b &lt;c&gt; &#x263A;</string>\n"
                            "  <key>cdata</key><string><![CDATA[<raw> & ]]>tail</string>\n"
                            "  <key>list</key><array><string>x</string><integer>7</integer>"
                            "<dict><key>deep</key><true/></dict><array/></array>\n"
                            "  <key>nested</key><dict><key>inner</key><string>value</string></dict>\n"
                            "  <key></key><string>empty key</string>\n"
                            "</dict>\n</plist>\n";
    // This TinyXML flag is static and so shared by the whole process. Condensing would squeeze the
    // runs of spaces in "spaced", so the parser needs it off while it works and must restore it
    // for other users of the library.
    bool condensedBefore = TiXmlBase::IsWhiteSpaceCondensed();
    Dictionary* d = dictFrom(xml);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TiXmlBase::IsWhiteSpaceCondensed(), condensedBefore) << "TinyXML's global setting is put back";

    // Fourteen entries: the XML comment adds none, and the empty <key> counts as a key like the
    // others.
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"name", "count", "ratio", "on", "off", "when", "blob", "empty",
                                                   "spaced", "escaped", "cdata", "list", "nested", ""}));
    EXPECT_EQ(str(d->objectForKey("name")), "hero");
    // The padding in <integer> 42 </integer> is trimmed, unlike the padding of a <string>.
    EXPECT_EQ(str(d->objectForKey("count")), "42");
    EXPECT_EQ(d->valueForKey("count")->intValue(), 42);
    EXPECT_FLOAT_EQ(d->valueForKey("ratio")->floatValue(), 0.5f);
    // <true/> and <false/> have no text of their own, so the element's name becomes the value.
    EXPECT_EQ(str(d->objectForKey("on")), "true");
    EXPECT_EQ(str(d->objectForKey("off")), "false");
    EXPECT_TRUE(d->valueForKey("on")->boolValue());
    EXPECT_FALSE(d->valueForKey("off")->boolValue());
    EXPECT_EQ(str(d->objectForKey("when")), "2013-01-02T03:04:05Z");
    // The content of <data> stays as its encoded text; only the line breaks and tabs around it are
    // dropped.
    EXPECT_EQ(str(d->objectForKey("blob")), "AAEC");
    EXPECT_EQ(str(d->objectForKey("empty")), "");
    // Leading, doubled and trailing spaces all survive, while the CR LF pair becomes a single
    // newline, as XML's line-end rule asks.
    EXPECT_EQ(str(d->objectForKey("spaced")), "  two  words\n\tnext line ");
    // The character reference &#x263A; comes out as its three UTF-8 bytes, E2 98 BA.
    EXPECT_EQ(str(d->objectForKey("escaped")), "a & b <c> \xE2\x98\xBA");
    // The CDATA section and the plain text after it are separate nodes for the XML reader, so the
    // value has to be joined from both. Inside the section, "<raw> & " is taken literally.
    EXPECT_EQ(str(d->objectForKey("cdata")), "<raw> & tail");
    EXPECT_EQ(str(d->objectForKey("")), "empty key");

    auto* list = dynamic_cast<Array*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(str(list->objectAtIndex(0)), "x");
    EXPECT_EQ(str(list->objectAtIndex(1)), "7");
    auto* inList = dynamic_cast<Dictionary*>(list->objectAtIndex(2));
    ASSERT_NE(inList, nullptr);
    EXPECT_EQ(str(inList->objectForKey("deep")), "true");
    auto* emptyArray = dynamic_cast<Array*>(list->objectAtIndex(3));
    // A self-closed <array/> gives an Array with no elements rather than null or a skipped entry.
    ASSERT_NE(emptyArray, nullptr);
    EXPECT_EQ(emptyArray->count(), 0u);

    auto* nested = dynamic_cast<Dictionary*>(d->objectForKey("nested"));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(str(nested->objectForKey("inner")), "value");
}

TEST_F(PlistTest, FilesAreFoundThroughTheSearchPaths) {
    tmp.write("conf/list.plist", std::string(kHeader) +
                                     "<plist><array><string>a</string><true/><real>1.5</real></array></plist>");
    tmp.write("conf/map.plist", "<plist><dict><key>k</key><string>v</string></dict></plist>");
    // Both files are asked for by relative name below, so they can be found only through this
    // directory.
    FileUtils::getInstance()->setSearchPaths({tmp.path});

    Array* a = Plist::arrayWithContentsOfFile("conf/list.plist");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count(), 3u);
    EXPECT_EQ(str(a->objectAtIndex(1)), "true");
    Dictionary* d = Plist::dictionaryWithContentsOfFile("conf/map.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(str(d->objectForKey("k")), "v");

    // Captured from here on, so the line found below comes from the failed lookup. It names the
    // file as the caller wrote it.
    LogCapture logs;
    EXPECT_EQ(Plist::dictionaryWithContentsOfFile("conf/missing.plist"), nullptr);
    EXPECT_TRUE(logs.contains("Plist(conf/missing.plist)")) << logs.all();
}

// Three kinds of failure are told apart by their text: syntax errors name a row, input of no bytes
// has its own message, and well-formed XML with the wrong outer elements names the root that was
// wanted.
TEST_F(PlistTest, BadDocumentsGiveNullAndALogLine) {
    struct Case {
        const char* what;
        std::string xml;
        const char* logged; // text the log line must hold besides the name
    };
    // In the first case two newlines precede the unclosed <string>, which puts the error on row 3.
    const Case cases[] = {
        {"unclosed element", "<plist><dict>\n<key>a</key>\n<string>x</dict></plist>", "row 3"},
        {"not XML", "just some text", "row"},
        {"empty", "", "no data"},
        {"array root", "<plist><array/></plist>", "root is not <plist><dict>"},
        {"no plist element", "<dict><key>a</key><string>b</string></dict>", "root is not <plist><dict>"},
        {"empty plist", "<plist></plist>", "root is not <plist><dict>"},
        {"other root", "<?xml version=\"1.0\"?><html><dict/></html>", "root is not <plist><dict>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a line logged by an earlier one cannot satisfy the
        // checks.
        LogCapture logs;
        EXPECT_EQ(dictFrom(c.xml, "bad.plist"), nullptr);
        EXPECT_TRUE(logs.contains("Plist(bad.plist)")) << logs.all();
        EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
    }
    LogCapture logs;
    // The root check works in both directions: a dictionary is refused where an array is asked
    // for, just as "array root" is refused above.
    const std::string dictRoot = "<plist><dict/></plist>";
    EXPECT_EQ(Plist::arrayWithData(dictRoot.data(), dictRoot.size(), "d.plist"), nullptr);
    EXPECT_TRUE(logs.contains("root is not <plist><array>")) << logs.all();
}

// The XML reader steps over a UTF-8 character by its lead byte alone, so a cut
// sequence used to swallow the markup after it (or run past the end of the text).
TEST_F(PlistTest, BrokenUtf8BecomesQuestionMarks) {
    // Each byte that belongs to no whole sequence gives one question mark, so F0 9F gives two,
    // while complete sequences of two, three and four bytes pass unchanged. Literals such as
    // "a\x80" "b" are split because a hex escape would otherwise take the b as another digit.
    const struct { const char* what; std::string value; std::string read; } cases[] = {
        {"whole sequences kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"stray continuation byte", "a\x80" "b", "a?b"},
        {"byte never used in UTF-8", "a\xff" "b\xc0", "a?b?"},
        {"lead byte before the end tag", "ab\xe0", "ab?"},
        {"four-byte lead cut after two", "x\xf0\x9f", "x??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The value is followed directly by </string>. In "ab\xe0" the lead byte announces two
        // more bytes, and taking them on trust would use up the "</" of the end tag.
        Dictionary* d = dictFrom("<plist><dict><key>k</key><string>" + c.value + "</string></dict></plist>");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(str(d->objectForKey("k")), c.read);
    }
    // Cut at the very end of the text: the document itself is whole.
    Dictionary* d = dictFrom("<plist><dict><key>k</key><string>v</string></dict></plist>\n\xe0");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(str(d->objectForKey("k")), "v");
    LogCapture logs;
    // Here the lead byte is the last byte of the text and the elements are still open, so the
    // result is null and the reader must not look for the two bytes it announces.
    EXPECT_EQ(dictFrom("<plist><dict><key>k</key><string>v\xe0"), nullptr);
}

TEST_F(PlistTest, LooseEntriesAreSkippedNotFatal) {
    // The first string has no key. Key a is followed by another key, so b takes its place; the
    // unknown element uses up c; and "last" has no value. Only b and d remain, and the pairs after
    // each oddity still match up.
    Dictionary* d = dictFrom("<plist><dict>"
                             "<string>no key</string>"
                             "<key>a</key><key>b</key><string>B</string>"
                             "<key>c</key><unknown>?</unknown>"
                             "<key>d</key><string>D</string>"
                             "<key>last</key>"
                             "</dict></plist>");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"b", "d"}));
}

// Writes all opening tags and then all closing tags, without a root: depth 2 gives
// <array><array></array></array>. Passing "" as close leaves the elements open.
std::string arrays(int depth, const std::string& open = "<array>", const std::string& close = "</array>") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// The root adds a level, so depth n makes a document n + 1 levels deep.
std::string nestedArrays(int depth, const std::string& open = "<array>", const std::string& close = "</array>") {
    return "<plist>" + arrays(depth, open, close) + "</plist>";
}

// TinyXML parses nested elements by recursion, so depth has to be judged before it gets the text.
// kMaxDepth - 1 arrays inside <plist> make exactly kMaxDepth levels and are accepted; one more
// array is refused.
TEST_F(PlistTest, NestingIsCappedBeforeItReachesTheStack) {
    // <plist> is the first level.
    std::string atLimit = nestedArrays(Plist::kMaxDepth - 1);
    EXPECT_NE(Plist::arrayWithData(atLimit.data(), atLimit.size()), nullptr);

    struct Case {
        const char* what;
        std::string xml;
    };
    // After the first case each document holds 200,000 nested elements and differs in what could
    // mislead a count of levels, such as quoted text, odd tag names or declarations. A document
    // that slipped through could end the whole test run instead of failing one expectation.
    const Case cases[] = {
        {"one past the limit", nestedArrays(Plist::kMaxDepth)},
        {"very deep", nestedArrays(200000)},
        {"very deep, never closed", std::string("<plist>") + [] {
             // Nothing is closed here, so the depth must show from the opening tags alone.
             std::string s;
             for (int i = 0; i < 200000; ++i) s += "<array>";
             return s;
         }()},
        {"'/>' inside a quoted attribute", nestedArrays(200000, "<array a=\"/>\">")},
        {"stray end tags first", [] {
             // With 250,000 end tags ahead of 200,000 opening ones, a count allowed to go negative
             // would finish near -50,000 and never notice the nesting.
             std::string s;
             for (int i = 0; i < 250000; ++i) s += "</x>";
             return s;
         }() + nestedArrays(200000)},
        {"deep inside a dict", "<plist><dict><key>k</key>" + arrays(200000) + "</dict></plist>"},
        {"DEL as a tag name", nestedArrays(200000, "<\x7f>", "</\x7f>")},
        // TinyXML takes the quoted value as running past the first '>', so a
        // scan ending the declaration there would take the rest for a comment.
        {"declaration hiding a comment start", "<plist><?xml x\" version=\"1><!--\">" + arrays(200000) + "-->"},
        {"declaration hiding end tags", "<plist>" + arrays(100, "<array>", "") + "<?xml x\" version=\"1>" +
                                            std::string(100, ' ') + [] {
                                                // These end tags are text inside the declaration's
                                                // quoted value and must not lower the level: 100
                                                // arrays are open before it, and 300 counted
                                                // closings would take the count below zero.
                                                std::string s;
                                                for (int i = 0; i < 300; ++i) s += "</array>";
                                                return s;
                                            }() + "\">" + arrays(200000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        EXPECT_EQ(Plist::arrayWithData(c.xml.data(), c.xml.size(), "deep.plist"), nullptr);
        EXPECT_TRUE(logs.contains("Plist(deep.plist)")) << logs.all();
    }
}

TEST_F(PlistTest, WrittenPlistReadsBackTheSame) {
    Dictionary* root = Dictionary::create();
    root->setObject(String::create("a & <b> \"c\""), "text");
    // The carriage return is the hard part: XML's line-end rule turns a raw one into a newline,
    // yet it is expected back unchanged below.
    root->setObject(String::create(" lead\ttab\nnew\rcr "), "whitespace");
    root->setObject(String::create(""), "empty");
    root->setObject(Bool::create(true), "yes");
    root->setObject(Bool::create(false), "no");
    root->setObject(Integer::create(-5), "int");
    root->setObject(Float::create(0.25f), "float");
    root->setObject(Double::create(1.0 / 3.0), "double");
    Array* list = Array::create();
    list->addObject(String::create("x"));
    list->addObject(Dictionary::create());
    list->addObject(Array::create());
    root->setObject(list, "list");
    Dictionary* inner = Dictionary::create();
    // Keys need the same escaping as values, so this one holds markup characters too.
    inner->setObject(String::create("v"), "k&<>");
    root->setObject(inner, "inner");

    std::string path = tmp.file("save/settings.plist");
    ASSERT_TRUE(Plist::writeToFile(root, path));
    Dictionary* back = Plist::dictionaryWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(keysOf(back), keysOf(root));
    EXPECT_EQ(str(back->objectForKey("text")), "a & <b> \"c\"");
    EXPECT_EQ(str(back->objectForKey("whitespace")), " lead\ttab\nnew\rcr ");
    EXPECT_EQ(str(back->objectForKey("empty")), "");
    // Only the text survives the trip: Bool, Integer and Float objects come back as strings that
    // convert on demand.
    EXPECT_EQ(str(back->objectForKey("yes")), "true");
    EXPECT_EQ(str(back->objectForKey("no")), "false");
    EXPECT_EQ(str(back->objectForKey("int")), "-5");
    EXPECT_EQ(str(back->objectForKey("float")), "0.25");
    // EXPECT_DOUBLE_EQ tolerates four units in the last place, so a value shortened to 0.333333
    // would fail.
    EXPECT_DOUBLE_EQ(back->valueForKey("double")->doubleValue(), 1.0 / 3.0);
    auto* backList = dynamic_cast<Array*>(back->objectForKey("list"));
    ASSERT_NE(backList, nullptr);
    ASSERT_EQ(backList->count(), 3u);
    // Empty containers must come back as their own type, neither dropped nor turned into each
    // other.
    EXPECT_NE(dynamic_cast<Dictionary*>(backList->objectAtIndex(1)), nullptr);
    EXPECT_NE(dynamic_cast<Array*>(backList->objectAtIndex(2)), nullptr);
    auto* backInner = dynamic_cast<Dictionary*>(back->objectForKey("inner"));
    ASSERT_NE(backInner, nullptr);
    EXPECT_EQ(str(backInner->objectForKey("k&<>")), "v");

    Array* top = Array::create();
    top->addObject(Integer::create(1));
    ASSERT_TRUE(Plist::writeToFile(top, tmp.file("list.plist")));
    Array* topBack = Plist::arrayWithContentsOfFile(tmp.file("list.plist"));
    ASSERT_NE(topBack, nullptr);
    EXPECT_EQ(str(topBack->objectAtIndex(0)), "1");
}

TEST_F(PlistTest, WritingRefusesCyclesAndSkipsForeignObjects) {
    // Derives from Ref alone, so it matches none of the value types the writer knows.
    struct Foreign : Ref {};
    Dictionary* d = Dictionary::create();
    d->setObject(autoreleased(new Foreign), "foreign");
    d->setObject(String::create("kept"), "kept");
    std::string xml;
    {
        LogCapture logs;
        // An unknown object costs only its own entry: the call still succeeds, and the log names
        // the key that was left out.
        ASSERT_TRUE(Plist::toXml(d, xml));
        EXPECT_TRUE(logs.contains("foreign")) << logs.all();
    }
    Dictionary* back = dictFrom(xml);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(keysOf(back), std::vector<std::string>{"kept"});

    Array* loop = Array::create();
    loop->addObject(loop);
    LogCapture logs;
    EXPECT_FALSE(Plist::writeToFile(loop, tmp.file("loop.plist")));
    EXPECT_FALSE(logs.lines.empty());
    // A refused tree must leave no file behind, not even an empty or partial one.
    EXPECT_FALSE(std::filesystem::exists(tmp.file("loop.plist")));
    // Undoes the loop by hand, because an array that holds itself would keep its own reference
    // count above zero.
    loop->removeAllObjects();
}

} // namespace
