/*
 * Walks layout documents and collects their problems as issues with a file, a line and a severity.
 * checkText parses one document and recurses through its elements; the converter registry decides
 * which elements and attributes are known, and valueProblem judges a value by the kind its spec
 * names. Meanwhile attribute values and script texts gather in _texts, and template declarations
 * in _templates. finish searches the first for the second, so it has to come after the last
 * document and script, since a later one may name an earlier template.
 */
#include "Extends/converter/LayoutChecker.h"
#include "Extends/converter/ConverterRegistry.h"
#include "Extends/converter/XMLDocumentReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <tinyxml.h>

namespace elf {

namespace {

// The cast matters: isspace is undefined for negative char values, which bytes outside ASCII can
// be. The terminating zero ends the loop.
const char* skipSpace(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// A finite decimal number at p; p moves past it.
bool readNumber(const char*& p, double& value) {
    const char* start = skipSpace(p);
    char* end = nullptr;
    value = std::strtod(start, &end);
    // strtod leaves end at start when it finds no number. It also accepts "inf" and "nan" and
    // gives infinity for 1e999, so isfinite turns those away. On failure p stays where it was.
    if (end == start || !std::isfinite(value)) return false;
    p = end;
    return true;
}

// Exactly count numbers separated by commas, nothing else but white space.
bool readNumberList(const char* text, int count, double* values) {
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            p = skipSpace(p);
            if (*p != ',') return false;
            ++p;
        }
        if (!readNumber(p, values[i])) return false;
    }
    // For a count of 2, "1, 2" passes, while "1,2,3" and "1,2," fail here because a comma is left
    // over.
    return *skipSpace(p) == '\0';
}

// Accepts zero or more {x,y} items with any mix of commas and white space between them or after
// the last, so "{1,2}{3,4}" and "{1,2}, {3,4}," both pass. Blank text passes too, as the loop is
// not entered.
bool isPointList(const char* text) {
    const char* p = skipSpace(text);
    while (*p) {
        double xy[2];
        if (*p != '{') return false;
        ++p;
        if (!readNumber(p, xy[0])) return false;
        p = skipSpace(p);
        if (*p != ',') return false;
        ++p;
        if (!readNumber(p, xy[1])) return false;
        p = skipSpace(p);
        if (*p != '}') return false;
        ++p;
        // Skips separators up to the next item; another character, such as the x in "{1,2}x",
        // fails the list.
        while (*p && *p != '{') {
            if (*p != ',' && !std::isspace(static_cast<unsigned char>(*p))) return false;
            ++p;
        }
    }
    return true;
}

// Why the value does not read as the kind says, or "".
std::string valueProblem(const AttrSpec& spec, const char* value, bool& error) {
    // A problem counts as an error unless a case below lowers it, which just the colour range
    // does. The flag has no meaning when the result is empty.
    error = true;
    const std::string quoted = std::string("value \"") + value + "\" of " + spec.name;
    double v[4];
    switch (spec.kind) {
    case AttrKind::Text: return "";
    case AttrKind::Float: {
        const char* p = value;
        // The number must be the whole value: "12px" reads as 12 and is then reported for the
        // rest.
        if (!readNumber(p, v[0]) || *skipSpace(p)) return quoted + " is not a number (reads as 0)";
        return "";
    }
    case AttrKind::Int: {
        const char* start = skipSpace(value);
        char* end = nullptr;
        // strtol signals overflow through errno but does not clear it on success, so an old ERANGE
        // would be taken for a new one without this reset.
        errno = 0;
        long n = std::strtol(start, &end, 10);
        if (end == start || *skipSpace(end)) return quoted + " is not an integer";
        // Where long has 64 bits, 3000000000 fits a long and sets no ERANGE, so the int limits are
        // tested as well.
        if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return quoted + " is out of the integer range";
        return "";
    }
    case AttrKind::Boolean:
        if (std::strcmp(value, "true") == 0 || std::strcmp(value, "false") == 0) return "";
        return quoted + " is neither \"true\" nor \"false\" (reads as false)";
    case AttrKind::Point:
        return readNumberList(value, 2, v) ? "" : quoted + " is not x,y";
    case AttrKind::Size:
        return readNumberList(value, 2, v) ? "" : quoted + " is not width,height";
    case AttrKind::Color:
        if (!readNumberList(value, 4, v)) return quoted + " is not r,g,b,a";
        for (double c : v) {
            // Four numbers were read but one is out of range, as in "255,0,0,1". This is a
            // warning, and the first such component ends the loop.
            if (c < 0 || c > 1) {
                error = false;
                return quoted + " has a component outside 0..1";
            }
        }
        return "";
    case AttrKind::PointList:
        if (!*skipSpace(value)) return "";
        return isPointList(value) ? "" : quoted + " is not a point list {x,y}{x,y}... (reading stops at the first bad item)";
    case AttrKind::Words:
        // A Words attribute whose spec has no isWord function accepts nothing, so any value given
        // for it is reported.
        if (spec.isWord && spec.isWord(value)) return "";
        return std::string("unknown word \"") + value + "\" for " + spec.name;
    }
    return "";
}

// Levenshtein distance kept in a single row: after round i, row[j] is the distance from the first
// i characters of a to the first j of b. "Widht" and "Width" are 2 apart, as a swap costs two
// edits.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diag holds the previous round's row[j - 1], which has been overwritten by the time
        // row[j] is computed.
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// FullName, or name when there is no FullName attribute: what the factory
// takes for templates and search.
const char* elementName(const TiXmlElement* e) {
    // An empty FullName still wins over name, because only a missing attribute gives null.
    const char* name = e->Attribute("FullName");
    if (name) return name;
    name = e->Attribute("name");
    return name ? name : "";
}

// Characters that continue a name. With '@' and '.' among them, "@item" is not found inside
// "@item.icon" or "x@item".
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '.'; }

// Looks for name as a whole word, with no name character on either side. For "@row" in "@row2
// @row", the first hit fails because of the 2 and the second succeeds.
bool mentions(const std::string& text, const std::string& name) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        size_t end = at + name.size();
        bool before = at == 0 || !isNameChar(text[at - 1]);
        bool after = end == text.size() || !isNameChar(text[end]);
        if (before && after) return true;
    }
    return false;
}

// Binary mode keeps the bytes as they are on disk, without line-end translation. An empty file
// succeeds with an empty text; out is left alone if the file does not open.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

} // namespace

void LayoutChecker::add(const std::string& file, int line, bool error, const std::string& message) {
    _issues.push_back(Issue{file, line, error, message});
}

// Warnings are not counted, so 0 does not mean that the issue list is empty.
int LayoutChecker::errorCount() const {
    return int(std::count_if(_issues.begin(), _issues.end(), [](const Issue& i) { return i.error; }));
}

std::string LayoutChecker::report() const {
    std::string out;
    for (const Issue& i : _issues) {
        out += i.file + ":" + std::to_string(i.line) + ": " + (i.error ? "error: " : "warning: ") + i.message + "\n";
    }
    return out;
}

// An unreadable file becomes an issue instead of ending the run, so the caller can go on with the
// next one.
void LayoutChecker::checkFile(const std::string& path) {
    std::string text;
    if (!readWholeFile(path, text)) {
        add(path, 0, true, "cannot read the file");
        return;
    }
    checkText(path, text);
}

void LayoutChecker::addScriptFile(const std::string& path) {
    std::string text;
    if (!readWholeFile(path, text)) {
        add(path, 0, true, "cannot read the script");
        return;
    }
    addScriptText(text);
}

// Scripts are not parsed; their text is kept whole and searched for template names in finish.
void LayoutChecker::addScriptText(const std::string& text) { _texts.push_back(text); }

void LayoutChecker::checkText(const std::string& name, const std::string& text) {
    XMLDocumentReader::Failure failure;
    // The document is freed at the end of this call, so the issues, templates and texts gathered
    // from it hold copies of its strings.
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(text.data(), text.size(), name, &failure));
    if (!doc) {
        add(name, failure.row, true, failure.message);
        return;
    }
    // A fresh table for each document: the same full name in two documents is no clash.
    NameTable names;
    checkElement(doc->RootElement(), name, names, 0);
}

// Checks one element and then its children in document order. names holds the full names of the
// build the element belongs to, and depth is 0 for the root alone.
void LayoutChecker::checkElement(const TiXmlElement* e, const std::string& file, NameTable& names, int depth) {
    const ConverterEntry* entry = ConverterRegistry::find(e->Value());
    if (!entry) {
        add(file, e->Row(), true, std::string("unknown element <") + e->Value() + ">; it and its children are not built");
        // Returning here skips the whole subtree, so templates inside it are not recorded and its
        // attribute values do not count as mentions.
        return;
    }
    if (!entry->make) {
        add(file, e->Row(), true,
            std::string("element <") + e->Value() + "> has no converter yet; it and its children are not built");
        return;
    }
    checkAttributes(e, *entry, file);
    // Attribute values can name templates just as scripts do. FullName and name are left out, or a
    // template would count as used through its own declaration.
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        if (std::strcmp(a->Name(), "FullName") != 0 && std::strcmp(a->Name(), "name") != 0) _texts.push_back(a->ValueStr());

    // Below another element a template is left out of the build; it is built
    // on its own later, with a node set of its own.
    const std::string ownName = elementName(e);
    // A nested template gets this table, so names inside it may repeat names outside. The root
    // stays in the document's table even if its name starts with '@'.
    NameTable templateNames;
    NameTable* table = &names;
    if (depth > 0 && !ownName.empty() && ownName[0] == '@') {
        _templates.push_back(Template{ownName, file, e->Row()});
        table = &templateNames;
    }
    const char* fullName = e->Attribute("FullName");
    if (fullName && *fullName) {
        // emplace leaves an existing entry alone, so each later duplicate is reported against the
        // line of the first use. A nested template's own full name goes into its own new table, so
        // two templates of one name do not clash here.
        auto [it, fresh] = table->emplace(fullName, e->Row());
        if (!fresh)
            add(file, e->Row(), true,
                std::string("full name \"") + fullName + "\" already given at line " + std::to_string(it->second) +
                    "; the node set keeps only this one");
    }
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        checkElement(c, file, *table, depth + 1);
}

// Gathers the attributes the element may carry: those of the factory, the common ones if it is a
// node element, and the converter's own. An attribute outside this list is reported with the
// nearest known name as a hint; for the others the value is checked.
void LayoutChecker::checkAttributes(const TiXmlElement* e, const ConverterEntry& entry, const std::string& file) {
    std::vector<const AttrSpec*> known;
    // Pointers are stored, not copies, so the registry's tables must stay in place for the whole
    // call.
    for (const AttrSpec& s : ConverterRegistry::factoryAttributes()) known.push_back(&s);
    if (entry.nodeElement)
        for (const AttrSpec& s : ConverterRegistry::commonNodeAttributes()) known.push_back(&s);
    for (const AttrSpec& s : entry.attributes) known.push_back(&s);

    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const int line = a->Row() > 0 ? a->Row() : e->Row();
        auto spec = std::find_if(known.begin(), known.end(),
                                 [&](const AttrSpec* s) { return std::strcmp(s->name, a->Name()) == 0; });
        if (spec == known.end()) {
            std::string message = std::string("attribute ") + a->Name() + " is not read by <" + e->Value() + ">";
            const AttrSpec* best = nullptr;
            // Starting at 3 admits names at a distance of 1 or 2: "Orientaton" is 1 away from
            // "Orientation" and gets the hint, while a name 3 edits off gets none. On a tie the
            // earlier entry stays, as the test is strict.
            size_t bestDistance = 3;
            for (const AttrSpec* s : known) {
                size_t d = editDistance(a->Name(), s->name);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = s;
                }
            }
            if (best) message += std::string(" (did you mean ") + best->name + "?)";
            add(file, line, true, message);
            continue;
        }
        bool error = true;
        std::string problem = valueProblem(**spec, a->Value(), error);
        if (!problem.empty()) add(file, line, error, problem);
    }
}

// A mention in any text will do, including an attribute inside the template's own subtree.
void LayoutChecker::finish() {
    for (const Template& t : _templates) {
        bool used = std::any_of(_texts.begin(), _texts.end(), [&](const std::string& s) { return mentions(s, t.name); });
        if (!used) add(t.file, t.line, true, "template \"" + t.name + "\" is used nowhere (no script or document names it)");
    }
    // Clearing keeps a second call from repeating the reports. The texts stay, so they still count
    // for templates added later.
    _templates.clear();
}

} // namespace elf
