#pragma once
#include "engine/java/JniHelper.h"
#include <string>

namespace engine {
namespace java {

// Desktop stand-in for the Java helper that shortens a text to a width: the
// default font at the given size measures it, and a text that does not fit
// loses characters from its end in favour of "...". Width and size share one
// unit, so points or pixels both work.
class EllipsisHelper {
public:
    static void registerMethods();
    static JniValue getStringWithEllipsis(const JniArgs& args);
    static std::string ellipsize(const std::string& text, float width, float fontSize);
};

} // namespace java
} // namespace engine
