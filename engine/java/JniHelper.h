#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>
#ifdef ELF_REAL_JNI
#include <jni.h>
#endif

namespace engine {

// A value crossing the Java bridge. std::monostate is a null reference.
// Signature types map as: Z bool; B, C, S, I int32_t; J int64_t; F float;
// D double; Ljava/lang/String; std::string; [B JniBytes.
using JniBytes = std::vector<uint8_t>;
using JniValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JniBytes>;
using JniArgs = std::vector<JniValue>;

// A Java static method served natively (desktop builds). It receives the
// arguments already converted to its signature's types and returns its result
// the same way (std::monostate for void).
using JavaStaticMethod = std::function<JniValue(const JniArgs& args)>;

// A looked-up static method, good for one call.
struct JniMethodInfo {
    std::string className, methodName, signature;
    std::vector<char> argumentTypes; // signature letters; 'T' a string, 'A' a byte array, 'L' any other object
    char returnType = 'V';
#ifdef ELF_REAL_JNI
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
#else
    JavaStaticMethod method;
#endif
};

// The class of a call, with the caller's source position for the bridge's log
// lines; converts implicitly from the class name at the call site.
struct JniCallSite {
    const char* className;
    const char* file;
    int line;
    JniCallSite(const char* cls, const char* f = __builtin_FILE(), int l = __builtin_LINE())
        : className(cls), file(f), line(l) {}
    JniCallSite(const std::string& cls, const char* f = __builtin_FILE(), int l = __builtin_LINE())
        : className(cls.c_str()), file(f), line(l) {}
};

// Calls static Java methods by class, name and JNI signature. With ELF_REAL_JNI
// the calls go through the Java VM handed over at library load; otherwise they
// go to a registry of native implementations standing in for the Java side.
// A method that cannot be found logs "<file> <line>: error to get methodInfo"
// for the caller's position and the call does nothing.
class JniHelper {
public:
    static void setJavaVM(void* vm);
    static void* getJavaVM();
#ifdef ELF_REAL_JNI
    static JNIEnv* getEnv();
#endif

    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature, const char* file = __builtin_FILE(),
                                    int line = __builtin_LINE());
    // Converts the arguments to the signature's types and calls. False (with a
    // log line) when they do not fit the signature or the call fails.
    static bool call(JniMethodInfo& info, const JniArgs& args, JniValue* result = nullptr);

    template <class... A>
    static bool callStaticVoidMethod(JniCallSite cls, const char* method, const char* signature, const A&... args) {
        JniValue ignored;
        return invoke(cls, method, signature, &ignored, args...);
    }
    template <class... A>
    static std::string callStaticStringMethod(JniCallSite cls, const char* method, const char* signature,
                                              const A&... args) {
        JniValue r;
        if (!invoke(cls, method, signature, &r, args...)) return std::string();
        auto* s = std::get_if<std::string>(&r);
        return s ? *s : std::string();
    }
    template <class... A>
    static int callStaticIntMethod(JniCallSite cls, const char* method, const char* signature, const A&... args) {
        JniValue r;
        if (!invoke(cls, method, signature, &r, args...)) return 0;
        auto* v = std::get_if<int32_t>(&r);
        return v ? *v : 0;
    }
    template <class... A>
    static bool callStaticBooleanMethod(JniCallSite cls, const char* method, const char* signature,
                                        const A&... args) {
        JniValue r;
        if (!invoke(cls, method, signature, &r, args...)) return false;
        auto* v = std::get_if<bool>(&r);
        return v ? *v : false;
    }
    template <class... A>
    static float callStaticFloatMethod(JniCallSite cls, const char* method, const char* signature,
                                       const A&... args) {
        JniValue r;
        if (!invoke(cls, method, signature, &r, args...)) return 0;
        auto* v = std::get_if<float>(&r);
        return v ? *v : 0.0f;
    }

    // The native stand-ins for Java classes. A later registration of the same
    // class, name and signature replaces the earlier one.
    static void registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, JavaStaticMethod method);
    static void unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature);
    static void unregisterClass(const std::string& className);
    static bool hasStaticMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature);

    // "(Ljava/lang/String;IF)V" -> {'T', 'I', 'F'} and 'V'. False for malformed text.
    static bool parseSignature(const std::string& signature, std::vector<char>& arguments, char& returnType);

    template <class T>
    static JniValue toValue(const T& v) {
        if constexpr (std::is_same_v<T, JniValue>) return v;
        else if constexpr (std::is_same_v<T, bool>) return JniValue(v);
        else if constexpr (std::is_same_v<T, std::nullptr_t>) return JniValue();
        else if constexpr (std::is_integral_v<T> && sizeof(T) > 4) return JniValue(int64_t(v));
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return JniValue(int32_t(v));
        else if constexpr (std::is_same_v<T, float>) return JniValue(v);
        else if constexpr (std::is_same_v<T, double>) return JniValue(v);
        else if constexpr (std::is_same_v<T, std::string>) return JniValue(v);
        else if constexpr (std::is_same_v<T, JniBytes>) return JniValue(v);
        else if constexpr (std::is_convertible_v<const T&, const char*>) {
            const char* s = v;
            return s ? JniValue(std::string(s)) : JniValue();
        } else static_assert(sizeof(T) == 0, "a type the Java bridge cannot pass");
    }

private:
    template <class... A>
    static bool invoke(const JniCallSite& cls, const char* method, const char* signature, JniValue* result,
                       const A&... args) {
        JniMethodInfo info;
        if (!getStaticMethodInfo(info, cls.className, method, signature, cls.file, cls.line)) return false;
        return call(info, JniArgs{toValue(args)...}, result);
    }
};

} // namespace engine
