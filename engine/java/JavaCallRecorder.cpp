/*
 * Registers functions with JniHelper that append each call to one process-wide list, write it to
 * the log as a line of text and return no value. The list grows until clear() and has no lock, so
 * recorded methods are to be called from one thread. calls() returns the list itself, and a later
 * recording may move its elements.
 */
#include "engine/java/JavaCallRecorder.h"
#include "engine/java/JavaClasses.h"
#include "engine/base/Log.h"
#include <cstdio>

namespace engine {
namespace java {

static std::vector<JavaCallRecorder::Call>& store() {
    // A local static is built on first use, so recording works even during the static
    // initialisation of another source file.
    static std::vector<JavaCallRecorder::Call> calls;
    return calls;
}

void JavaCallRecorder::registerMethods() {
    // Class, method and signature together form the lookup key; a caller using another signature
    // does not find the entry.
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

// "java call CLASS.METHODSIGNATURE(ARGS)": integers in decimal, texts in
// double quotes, floating values with %g.
static std::string describe(const JavaCallRecorder::Call& call) {
    // For example, setVisible called with 1 gives "java call
    // com/vesk/webview/VeskWebView.setVisible(I)V(1)".
    std::string line = "java call " + call.className + "." + call.methodName + call.signature + "(";
    // Room enough for the longest case: a 64-bit integer takes at most 20 characters, and the byte
    // count adds 8 more around its digits.
    char number[64];
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) line += ", ";
        const JniValue& v = call.args[i];
        if (auto* b = std::get_if<bool>(&v)) {
            line += *b ? "true" : "false";
        } else if (auto* n = std::get_if<int32_t>(&v)) {
            std::snprintf(number, sizeof number, "%d", int(*n));
            line += number;
        } else if (auto* l = std::get_if<int64_t>(&v)) {
            std::snprintf(number, sizeof number, "%lld", static_cast<long long>(*l));
            line += number;
        } else if (auto* f = std::get_if<float>(&v)) {
            std::snprintf(number, sizeof number, "%g", double(*f));
            line += number;
        } else if (auto* d = std::get_if<double>(&v)) {
            std::snprintf(number, sizeof number, "%g", *d);
            line += number;
        } else if (auto* s = std::get_if<std::string>(&v)) {
            line += "\"" + *s + "\"";
        } else if (auto* bytes = std::get_if<JniBytes>(&v)) {
            std::snprintf(number, sizeof number, "[%zu bytes]", bytes->size());
            line += number;
        } else {
            line += "null";
        }
    }
    return line + ")";
}

void JavaCallRecorder::registerRecordedMethod(const std::string& className, const std::string& methodName,
                                              const std::string& signature) {
    // Captures by value, because the parameters are references that may be gone by the time the
    // method is called.
    JniHelper::registerStaticMethod(className, methodName, signature, [=](const JniArgs& args) {
        // The arguments were converted to the signature before they get here, so an integer 5
        // passed for localNotification's D is recorded as a double.
        store().push_back(Call{className, methodName, signature, args});
        log("%s", describe(store().back()).c_str());
        return JniValue();
    });
}

const std::vector<JavaCallRecorder::Call>& JavaCallRecorder::calls() { return store(); }

void JavaCallRecorder::clear() { store().clear(); }

} // namespace java
} // namespace engine
