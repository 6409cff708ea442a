#include "engine/java/JavaCallRecorder.h"
#include "engine/java/JavaClasses.h"

namespace engine {
namespace java {

static std::vector<JavaCallRecorder::Call>& store() {
    static std::vector<JavaCallRecorder::Call> calls;
    return calls;
}

void JavaCallRecorder::registerMethods() {
    static const char* const kMethods[][3] = {
        {kWebViewClass, "addWebView", "(IIII)V"},
        {kWebViewClass, "removeWebView", "()V"},
        {kWebViewClass, "setVisible", "(I)V"},
        {kWebViewClass, "setBackgroundResource", "(I)V"},
        {kWebViewClass, "setBackgroundColor", "(I)V"},
        {kWebViewClass, "gotoUrl", "(Ljava/lang/String;)V"},
        {kWebViewClass, "updateURL", "(Ljava/lang/String;)V"},
        {kNotificationClass, "localNotification", "(Ljava/lang/String;D)V"},
        {kNotificationClass, "cancelLocalNotification", "()V"},
    };
    for (auto& m : kMethods) registerRecordedMethod(m[0], m[1], m[2]);
}

void JavaCallRecorder::registerRecordedMethod(const std::string& className, const std::string& methodName,
                                              const std::string& signature) {
    JniHelper::registerStaticMethod(className, methodName, signature, [=](const JniArgs& args) {
        store().push_back(Call{className, methodName, signature, args});
        return JniValue();
    });
}

const std::vector<JavaCallRecorder::Call>& JavaCallRecorder::calls() { return store(); }

void JavaCallRecorder::clear() { store().clear(); }

} // namespace java
} // namespace engine
