/*
 * Follows a layout document from raw bytes to the elements found in it. The parsing tests feed
 * text straight to XMLDocumentReader and look at rows, encodings, nesting limits and refusals. The
 * file tests go through the XMLFactory singleton, whose zip path decides whether a name is looked
 * up by the file search, in a folder or in an archive. The search tests cover the order in which
 * names are matched and how long the handles given to scripts keep the parsed tree alive.
 */
#include "LogCapture.h"
#include "Extends/converter/ElfXMLDocument.h"
#include "Extends/converter/ElfXMLElement.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

using namespace elf;
using testing_support::LogCapture;

namespace {

// The reader hands back a raw document that the caller must delete, so it is wrapped at once; a
// refused text gives an empty pointer. Passing no failure is allowed, and the name and row then go
// to the log.
std::unique_ptr<TiXmlDocument> parse(const std::string& text, XMLDocumentReader::Failure* failure = nullptr) {
    return std::unique_ptr<TiXmlDocument>(XMLDocumentReader::parse(text.data(), text.size(), "doc.xml", failure));
}

// Opens all the elements before closing any, so nested(2) is two ElfNode tags, one inside the
// other.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<ElfNode>";
    for (int i = 0; i < depth; ++i) s += "</ElfNode>";
    return s;
}

} // namespace

// The manifest is on row 1, the first node on row 2, row 3 is blank and the second node is on row
// 4. Counting the two characters of "\r\n" separately would give rows 3 and 7 instead.
TEST(DocumentParsing, LineEndsOfEveryKindGiveTheSameRows) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        std::string text = std::string("<manifest>") + eol + "<ElfNode A=\"1\"/>" + eol + eol + "<ElfNode/>" + eol +
                           "</manifest>";
        auto doc = parse(text);
        ASSERT_TRUE(doc);
        const TiXmlElement* first = doc->RootElement()->FirstChildElement();
        EXPECT_EQ(first->Row(), 2);
        EXPECT_EQ(first->NextSiblingElement()->Row(), 4);
        EXPECT_STREQ(doc->Value(), "doc.xml");
    }
}

// The declaration and the byte-order mark decide how a character reference
// turns into bytes, even though the reader hides the declaration from TinyXML.
TEST(DocumentParsing, EncodingComesFromTheByteOrderMarkOrTheDeclaration) {
    // The character é is the two bytes C3 A9 in UTF-8 and the single byte E9 in ISO-8859-1. A
    // declaration that names no encoding is read as UTF-8.
    struct Case {
        const char* prefix;
        const char* bytes;
    } cases[] = {
        {"\xEF\xBB\xBF", "\xC3\xA9"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xC3\xA9"},
        {"<?xml version=\"1.0\"?>", "\xC3\xA9"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto doc = parse(std::string(c.prefix) + "<ElfNode Name=\"&#xE9;\"/>");
        ASSERT_TRUE(doc);
        EXPECT_STREQ(doc->RootElement()->Attribute("Name"), c.bytes);
    }
}

// A scan that ended a tag at the first '>' would cut both attributes short and lose count of the
// nesting, so double and single quotes are both tried.
TEST(DocumentParsing, QuotedGreaterThanSignsSurvive) {
    auto doc = parse("<ElfNode Name=\"a>b\" Resid='<c>'><ElfNode/></ElfNode>");
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->RootElement()->Attribute("Name"), "a>b");
    EXPECT_STREQ(doc->RootElement()->Attribute("Resid"), "<c>");
    EXPECT_NE(doc->RootElement()->FirstChildElement(), nullptr);
}

TEST(DocumentParsing, BadInputIsRefusedWithTheDocumentsNameAndRow) {
    // A row of 0 in this table means that the row is not compared. In the first case the closing
    // manifest tag on row 3 meets an ElfNode that is still open, and that is the row reported.
    struct Case {
        std::string text;
        const char* message; // part of the failure
        int row;
    } cases[] = {
        {"<manifest>\n<ElfNode>\n</manifest>", "", 3},
        {"<manifest>\n  <ElfNode A=\"1>\n</manifest>", "", 2},
        {"", "nothing to read", 0},
        {" \n\t ", "nothing to read", 0},
        {"<!-- only a comment -->", "no root element", 0},
        {nested(XMLDocumentReader::kMaxDepth + 1), "nesting deeper than", 0},
        // Markup the nesting count must not be fooled by.
        {"<?xml version=\"1.0\" x=\"?>\"" + nested(100000), "nesting deeper than", 0},
        {std::string("<ElfNode A=\"") + nested(100000), "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        XMLDocumentReader::Failure failure;
        EXPECT_FALSE(parse(c.text, &failure));
        EXPECT_NE(failure.message.find(c.message), std::string::npos) << failure.message;
        if (c.row) {
            EXPECT_EQ(failure.row, c.row);
        }
    }
    // Without a failure to fill in, the same refusal gives one log line that carries both the
    // document's name and the row.
    LogCapture log;
    EXPECT_FALSE(parse("<manifest>\n<ElfNode>\n</manifest>"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("doc.xml"), std::string::npos);
    EXPECT_NE(log.lines[0].find("row 3"), std::string::npos);
}

// Together with the refused kMaxDepth + 1 case above, this pins the limit as inclusive.
TEST(DocumentParsing, NestingUpToTheLimitIsAccepted) {
    auto doc = parse(nested(XMLDocumentReader::kMaxDepth));
    EXPECT_TRUE(doc);
}

// A UTF-8 lead byte without its continuation would make TinyXML step past the
// end of the text; such bytes are read as '?'.
TEST(DocumentParsing, BrokenUtf8SequencesBecomeQuestionMarks) {
    // F0 announces four bytes but a quote follows, so it becomes one '?'. E2 82 lacks its third
    // byte, and each of the two becomes a '?', while the complete C3 A9 before them is kept. The
    // last F0 stands after the root element, at the very end of the text, and must not make the
    // parse fail.
    auto doc = parse("\xEF\xBB\xBF<ElfNode Name=\"a\xF0\" Resid=\"\xC3\xA9\xE2\x82\"/>\xF0");
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->RootElement()->Attribute("Name"), "a?");
    EXPECT_STREQ(doc->RootElement()->Attribute("Resid"), "\xC3\xA9??");
}

TEST(DocumentParsing, TextEndsAtTheFirstNul) {
    // The length is given because a string built from the literal alone would stop at the NUL: 10
    // characters of element, the NUL and 7 characters of broken markup make 18. The broken part
    // would be refused if it were read.
    std::string text("<ElfNode/>\0<broken", 18);
    EXPECT_TRUE(parse(text));
}

// ---------------------------------------------------------------- files

class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Relative names such as layout/plain.xml are found below this folder.
        engine::FileUtils::getInstance()->addSearchPath(ELF_SOURCE_DIR "/tests/fixtures", true);
        factory = XMLFactory::getInstance();
        factory->setZipFilePath("");
    }
    // The factory is a singleton, so a zip path left behind would redirect the reads of later
    // tests. Clearing the pool releases the autoreleased objects a test has made.
    void TearDown() override {
        factory->setZipFilePath("");
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    std::string rootName(TiXmlDocument* doc) {
        std::unique_ptr<TiXmlDocument> owned(doc);
        return doc && doc->RootElement() ? doc->RootElement()->Attribute("FullName") : "<none>";
    }
    XMLFactory* factory = nullptr;
};

TEST_F(DocumentFiles, ReadFromTheFileSearchAFolderOrAZip) {
    LogCapture log;
    EXPECT_EQ(rootName(factory->createTiXmlDocument("layout/plain.xml")), "plain");
    EXPECT_TRUE(log.contains("open document layout/plain.xml"));

    // The zip path may also name a folder; the entry is then read from inside it, and the log line
    // is the one used for archives.
    factory->setZipFilePath(ELF_SOURCE_DIR "/tests/fixtures/layout/folder");
    EXPECT_EQ(rootName(factory->createTiXmlDocument("inside.xml")), "inside");
    EXPECT_TRUE(log.contains("open document inside.xml from zip!"));

    // Found through the search (a relative name) or given absolute: the archive.
    factory->setZipFilePath("layout/screens.zip");
    EXPECT_EQ(rootName(factory->createTiXmlDocument("cr_only.xml")), "zipped");
    factory->setZipFilePath(ELF_SOURCE_DIR "/tests/fixtures/layout/screens.zip");
    std::unique_ptr<TiXmlDocument> doc(factory->createTiXmlDocument("cr_only.xml"));
    ASSERT_TRUE(doc);
    // The entry has CR line ends only: rows still count.
    EXPECT_EQ(doc->RootElement()->FirstChildElement()->Row(), 3);
    EXPECT_STREQ(doc->Value(), "cr_only.xml");
}

TEST_F(DocumentFiles, NothingToReadGivesNull) {
    LogCapture log;
    EXPECT_EQ(factory->createTiXmlDocument("layout/missing.xml"), nullptr);
    EXPECT_TRUE(log.contains("layout/missing.xml"));

    factory->setZipFilePath("layout/screens.zip");
    // An entry with no content and an entry that does not exist are reported alike, once per
    // attempt. The captured lines are cleared in each round so that the count covers one read
    // only.
    for (const char* entry : {"empty.xml", "missing.xml"}) {
        SCOPED_TRACE(entry);
        log.lines.clear();
        EXPECT_EQ(factory->createTiXmlDocument(entry), nullptr);
        EXPECT_EQ(log.count("TIXML_ERROR_DOCUMENT_EMPTY"), 1);
    }
    // The null from the read passes through both higher-level calls instead of becoming an empty
    // document or node set.
    EXPECT_EQ(factory->createDocument("empty.xml"), nullptr);
    EXPECT_EQ(factory->create("empty.xml"), nullptr);

    factory->setZipFilePath(ELF_SOURCE_DIR "/tests/fixtures/layout/no-such-folder");
    EXPECT_EQ(factory->createTiXmlDocument("inside.xml"), nullptr);
}

// A path of exactly kMaxZipFilePath characters is stored whole. One character more is refused with
// a single log line, and the earlier path stays in force rather than a shortened one.
TEST_F(DocumentFiles, OverlongZipPathsAreRefused) {
    factory->setZipFilePath("layout/screens.zip");
    LogCapture log;
    factory->setZipFilePath(std::string(XMLFactory::kMaxZipFilePath + 1, 'a').c_str());
    EXPECT_STREQ(factory->getZipFilePath(), "layout/screens.zip");
    EXPECT_EQ(log.lines.size(), 1u);
    std::string longest(XMLFactory::kMaxZipFilePath, 'b');
    factory->setZipFilePath(longest.c_str());
    EXPECT_EQ(factory->getZipFilePath(), longest);
}

// ---------------------------------------------------------------- search

TEST(ElementSearch, BreadthFirstPrefersTheShallowerMatch) {
    // The deep "want" comes first in the text, so a depth-first search would return it; the
    // shallow one wins because a whole level is looked at before the next.
    auto doc = parse(R"(<manifest FullName="top">
        <ElfNode FullName="a"><ElfNode FullName="want" Tag="deep"/></ElfNode>
        <ElfNode FullName="want" Tag="shallow"/>
        <ElfNode FullName="" name="@row" Tag="unnamed"/>
        <ElfNode name="@cell" Tag="template"/>
        <ElfNode FullName="named" name="other"/>
    </manifest>)");
    ASSERT_TRUE(doc);
    XMLFactory* f = XMLFactory::getInstance();
    TiXmlElement* root = doc->RootElement();
    ASSERT_NE(f->findElementByName(root, "want"), nullptr);
    EXPECT_STREQ(f->findElementByName(root, "want")->Attribute("Tag"), "shallow");
    EXPECT_EQ(f->findElementByName(doc.get(), "top"), root); // the start itself first
    // "name" counts only without a FullName attribute, even an empty one.
    EXPECT_EQ(f->findElementByName(root, "@row"), nullptr);
    ASSERT_NE(f->findElementByName(root, "@cell"), nullptr);
    EXPECT_STREQ(f->findElementByName(root, "@cell")->Attribute("Tag"), "template");
    EXPECT_EQ(f->findElementByName(root, "other"), nullptr);
    EXPECT_EQ(f->findElementByName(root, "nobody"), nullptr);
    // Searching from below only sees that subtree.
    TiXmlElement* a = f->findElementByName(root, "a");
    EXPECT_STREQ(f->findElementByName(a, "want")->Attribute("Tag"), "deep");
}

// A script may keep only an element it found; the document stays alive for it.
TEST(ElementSearch, HandlesKeepTheirDocumentAlive) {
    XMLFactory* f = XMLFactory::getInstance();
    engine::RefPtr<ElfXMLElement> found;
    {
        // The block ends the life of every other reference: the pool is cleared inside it and doc
        // is released at its end. From then on only found can keep the parsed tree in memory.
        const std::string text = "<manifest><ElfNode FullName=\"x\" A=\"kept\"/></manifest>";
        engine::RefPtr<ElfXMLDocument> doc(
            ElfXMLDocument::create(XMLDocumentReader::parse(text.data(), text.size(), "handles.xml")));
        ASSERT_TRUE(doc);
        found = f->findElementByName(doc.get(), "x");
        ASSERT_TRUE(found);
        EXPECT_EQ(f->getRootElement(doc.get())->getElement(), doc->getDocument()->RootElement());
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // This would read freed memory if the element's handle did not hold on to its document.
    EXPECT_STREQ(found->getElement()->Attribute("A"), "kept");
    // A search that starts from a handle tests that element first, so it finds itself; the handle
    // may be a new one, but it points to the same element.
    engine::RefPtr<ElfXMLElement> again = f->findElementByName(found.get(), "x");
    EXPECT_EQ(again->getElement(), found->getElement());
    EXPECT_EQ(f->findElementByName(found.get(), "nobody"), nullptr);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
