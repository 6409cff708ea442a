#pragma once
#include "engine/java/JniHelper.h"
#include <string>
#include <vector>

namespace engine {
namespace java {

// Desktop stand-ins for Java classes that only have effects on the device (the
// web view, local notifications): every call is recorded with its arguments,
// so the desktop player can log them and tests can check them.
class JavaCallRecorder {
public:
    struct Call {
        std::string className, methodName, signature;
        JniArgs args;
    };

    static void registerMethods();
    // A method whose calls are recorded; it returns nothing.
    static void registerRecordedMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature);
    static const std::vector<Call>& calls();
    static void clear();
};

} // namespace java
} // namespace engine
