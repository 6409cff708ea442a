/*
 * Feeds small layout documents and script snippets to a LayoutChecker and compares the issues it
 * collects, word for word, with the expected text. In most tests the texts go in first, then
 * finish() runs, then the issues are read. The order matters for templates: one document may name
 * a template that another defines, so use can be judged only once everything is in. The helpers at
 * the top turn the issue list into "line: message" strings, so a failed comparison shows the whole
 * list.
 */
#include "Extends/converter/ConverterRegistry.h"
#include "Extends/converter/LayoutChecker.h"

#include <gtest/gtest.h>

using namespace elf;

namespace {

// "line: message" of every issue, errors only unless warnings are asked for.
std::vector<std::string> issues(const LayoutChecker& c, bool withWarnings = false) {
    std::vector<std::string> out;
    // Warnings are dropped by default, so tests that compare error lists aren't disturbed by them.
    for (const LayoutChecker::Issue& i : c.issues())
        if (i.error || withWarnings) out.push_back(std::to_string(i.line) + ": " + i.message);
    return out;
}

// Each call makes its own checker, so full names and templates from one call can't affect the
// next. Only errors come back; a test that cares about warnings has to drive a LayoutChecker
// itself.
std::vector<std::string> check(const std::string& xml) {
    LayoutChecker c;
    c.checkText("doc.xml", xml);
    c.finish();
    return issues(c);
}

} // namespace

TEST(LayoutChecker, ACleanDocumentHasNothingToReport) {
    LayoutChecker c;
    c.checkText("clean.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest>
  <ElfNode FullName="bg" Visible="true" Position="0,0" Scale="1,1" Z="0" Rotate="0" Name="bg"
           Color="1,1,1,1" Resid="bg.png" BlendSrc="770" BlendDst="771" UseSettedSize="false"
           Size="960,640" AnchorPosition="0.5,0.5" ReverseChildrenifNeed="false"/>
</manifest>)");
    c.finish();
    // Looks at the raw list rather than the filtered one, so a warning fails this test too.
    EXPECT_TRUE(c.issues().empty()) << c.report();
    EXPECT_EQ(c.errorCount(), 0);
}

TEST(LayoutChecker, AttributesNoConverterReadsAreReportedWithTheirLine) {
    EXPECT_EQ(check("<manifest>\n  <ElfNode\n    Visibel=\"true\"\n    Positon=\"1,2\" Colour=\"1,1,1,1\"/>\n</manifest>"),
              (std::vector<std::string>{
                  "3: attribute Visibel is not read by <ElfNode> (did you mean Visible?)",
                  "4: attribute Positon is not read by <ElfNode> (did you mean Position?)",
                  "4: attribute Colour is not read by <ElfNode> (did you mean Color?)",
              }));
    // The manifest reads none of the node attributes.
    EXPECT_EQ(check("<manifest Visible=\"true\"/>"),
              (std::vector<std::string>{"1: attribute Visible is not read by <manifest>"}));
}

TEST(LayoutChecker, ElementsWithoutAConverterAreReportedOnceWithTheirSubtree) {
    // Bar gets no issue of its own because the report on Foo covers the subtree. The valid ElfNode
    // after it adds nothing either.
    auto found = check("<manifest>\n<Foo><Bar/></Foo>\n<ElfNode/>\n</manifest>");
    EXPECT_EQ(found, (std::vector<std::string>{"2: unknown element <Foo>; it and its children are not built"}));
    for (const ConverterEntry& e : ConverterRegistry::entries()) {
        // An entry with a null make is a known element that can't be built yet, which gets a
        // different message from an unknown one. The first such entry is enough; when each entry
        // has a converter, the loop checks nothing.
        if (e.make) continue;
        std::string xml = std::string("<manifest><") + e.name + "/></manifest>";
        EXPECT_EQ(check(xml), (std::vector<std::string>{std::string("1: element <") + e.name +
                                                        "> has no converter yet; it and its children are not built"}));
        break;
    }
}

TEST(LayoutChecker, ValuesThatDoNotReadAsTheirKind) {
    struct Case {
        const char* attribute;
        const char* value;
        const char* problem; // "" when the value is fine
    } cases[] = {
        {"Z", "1.5", ""},
        {"Z", " -2e3 ", ""},
        {"Z", "abc", "is not a number (reads as 0)"},
        {"Z", "10px", "is not a number (reads as 0)"},
        {"Z", "1e999", "is not a number (reads as 0)"},
        {"BlendSrc", "770", ""},
        {"BlendSrc", "1.5", "is not an integer"},
        {"BlendSrc", "99999999999", "is out of the integer range"},
        {"Visible", "false", ""},
        {"Visible", "TRUE", "is neither \"true\" nor \"false\" (reads as false)"},
        {"Position", "10, 20", ""},
        {"Position", "10", "is not x,y"},
        {"Position", "10,20,30", "is not x,y"},
        {"Size", "a,b", "is not width,height"},
        {"Color", "1,0,0", "is not r,g,b,a"},
        {"Color", "0,0.5,1,1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
        auto found = check(std::string("<ElfNode ") + c.attribute + "=\"" + c.value + "\"/>");
        if (!*c.problem) {
            // The streamed found[0] is evaluated only when the expectation fails, that is when the
            // list has an element, so an empty list is never indexed.
            EXPECT_TRUE(found.empty()) << found[0];
        } else {
            // Must be an ASSERT: the next line indexes found[0], which needs at least one element.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], std::string("1: value \"") + c.value + "\" of " + c.attribute + " " + c.problem);
        }
    }
    // Out-of-range colours read, so they are only warned about.
    LayoutChecker c;
    c.checkText("doc.xml", R"(<ElfNode Color="2,0,0,1"/>)");
    // The red component 2 lies above 1, yet errorCount() stays 0, as it leaves warnings out.
    EXPECT_EQ(c.errorCount(), 0);
    EXPECT_EQ(issues(c, true), (std::vector<std::string>{"1: value \"2,0,0,1\" of Color has a component outside 0..1"}));
}

TEST(LayoutChecker, FullNamesGivenTwiceWithinOneBuild) {
    EXPECT_EQ(check("<manifest>\n<ElfNode FullName=\"a\"/>\n<ElfNode FullName=\"a\"/>\n</manifest>"),
              (std::vector<std::string>{"3: full name \"a\" already given at line 2; the node set keeps only this one"}));
    // A template is built on its own, so its names do not clash with the screen's.
    LayoutChecker c;
    c.checkText("doc.xml", "<manifest>\n<ElfNode FullName=\"label\"/>\n<ElfNode FullName=\"@row\">\n"
                           "<ElfNode FullName=\"label\"/>\n</ElfNode>\n</manifest>");
    // Names the template, so that "@row" isn't reported as unused and the list can be empty.
    c.addScriptText("local row = factory:findElementByName(doc, \"@row\")");
    c.finish();
    EXPECT_TRUE(c.issues().empty()) << c.report();
}

TEST(LayoutChecker, TemplatesNamedByNoScriptOrDocument) {
    // The two templates are nested below a plain node, and one gives its name through FullName,
    // the other through name; both spellings have to be recognised.
    const char* xml = "<manifest>\n<ElfNode>\n<ElfNode FullName=\"@row\"/>\n<ElfNode name=\"@cell\"/>\n</ElfNode>\n</manifest>";
    EXPECT_EQ(check(xml), (std::vector<std::string>{
                              "3: template \"@row\" is used nowhere (no script or document names it)",
                              "4: template \"@cell\" is used nowhere (no script or document names it)",
                          }));
    LayoutChecker c;
    c.checkText("doc.xml", xml);
    c.checkText("other.xml", R"(<ElfNode Resid="@cell"/>)"); // any attribute value naming it counts
    // The script covers "@row" and the other document covers "@cell", so each kind of use is
    // tested once.
    c.addScriptText("find(doc, '@row')  -- and not '@rows'");
    c.finish();
    EXPECT_TRUE(c.issues().empty()) << c.report();

    // A longer name that merely starts with the template's name is no use of it: "@rows" leaves
    // "@row" unused, which is the one error expected.
    LayoutChecker prefix;
    prefix.checkText("doc.xml", "<manifest><ElfNode><ElfNode FullName=\"@row\"/></ElfNode></manifest>");
    prefix.addScriptText("find(doc, '@rows')");
    prefix.finish();
    EXPECT_EQ(prefix.errorCount(), 1);
}

TEST(LayoutChecker, UnreadableDocumentsAreErrorsWithTheParsersRow) {
    LayoutChecker c;
    c.checkText("broken.xml", "<manifest>\n<ElfNode>\n</manifest>");
    c.checkFile("/no/such/file.xml");
    // Both failures are in the list without a call to finish(). The ASSERT protects the indexing
    // below.
    ASSERT_EQ(c.issues().size(), 2u);
    EXPECT_EQ(c.issues()[0].file, "broken.xml");
    EXPECT_EQ(c.issues()[0].line, 3);
    EXPECT_EQ(c.issues()[1].message, "cannot read the file");
    // The prefix "broken.xml:3: error:" is exactly 20 characters long, so the parser's own wording
    // after it isn't tied down.
    EXPECT_EQ(c.report().substr(0, 20), "broken.xml:3: error:");
}
