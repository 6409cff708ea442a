#pragma once
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace elf {

struct ConverterEntry;

// Lint for layout documents, reading them as XMLFactory does: element names
// with no converter, attributes no converter of the element reads, values
// that do not parse, full names given twice within one build, and templates
// that no script or document names.
class LayoutChecker {
public:
    struct Issue {
        std::string file;
        int line = 0;
        bool error = true;
        std::string message;
    };

    // A document from disk (any path; no file search).
    void checkFile(const std::string& path);
    void checkText(const std::string& name, const std::string& text);
    // Script sources where templates are looked up by name.
    void addScriptFile(const std::string& path);
    void addScriptText(const std::string& text);
    // Reports templates used nowhere; call once after all inputs are in.
    void finish();

    const std::vector<Issue>& issues() const { return _issues; }
    int errorCount() const;
    // "file:line: error: message", one per line.
    std::string report() const;

private:
    struct Template {
        std::string name, file;
        int line;
    };
    using NameTable = std::map<std::string, int>; // full name -> line of first use

    void checkElement(const TiXmlElement* e, const std::string& file, NameTable& names, int depth);
    void checkAttributes(const TiXmlElement* e, const ConverterEntry& entry, const std::string& file);
    void add(const std::string& file, int line, bool error, const std::string& message);

    std::vector<Issue> _issues;
    std::vector<Template> _templates;
    std::vector<std::string> _texts; // scripts and attribute values that may name templates
};

} // namespace elf
