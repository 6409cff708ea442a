#pragma once

namespace engine {

// Nodes that show a string.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const char* text) = 0;
    virtual const char* getString() = 0;
};

} // namespace engine
