#pragma once
#include <cstddef>
#include <string>

namespace engine {

class Array;
class Dictionary;
class Ref;

// XML property lists. <dict> becomes a Dictionary (document order kept),
// <array> an Array, and every scalar an engine String: the element text for
// string/integer/real/date/data, "true"/"false" for booleans. Readers use
// String::intValue/floatValue/boolValue on the values.
class Plist {
public:
    // Deeper documents are refused rather than risking the stack.
    static constexpr int kMaxDepth = 256;

    // Autoreleased result, or null with a log line (missing file, malformed
    // XML, a root other than <plist><dict> / <plist><array>, too deep).
    // Paths go through FileUtils' search.
    static Dictionary* dictionaryWithContentsOfFile(const std::string& path);
    static Array* arrayWithContentsOfFile(const std::string& path);
    static Dictionary* dictionaryWithData(const void* data, size_t len, const std::string& nameForLog = "(data)");
    static Array* arrayWithData(const void* data, size_t len, const std::string& nameForLog = "(data)");

    // Strings, Bool, Integer, Float, Double, Dictionary and Array values are
    // written; other objects are skipped with a log line. Fails on nesting
    // deeper than kMaxDepth (which also stops cycles).
    static bool toXml(Ref* root, std::string& out);
    static bool writeToFile(Dictionary* dict, const std::string& path);
    static bool writeToFile(Array* array, const std::string& path);
};

} // namespace engine
