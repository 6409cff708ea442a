/*
 * Registers a log listener on construction, copies each message it receives into lines, and
 * removes the listener on destruction.
 */
#pragma once
#include "engine/base/Log.h"
#include <string>
#include <vector>

namespace testing_support {

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture() {
        // The listener keeps this object's address, so the object must stay in place while
        // registered.
        _id = engine::addLogListener([this](const char*, const char* msg) { lines.emplace_back(msg); });
    }
    ~LogCapture() { engine::removeLogListener(_id); }
    bool contains(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;

private:
    int _id;
};

} // namespace testing_support
