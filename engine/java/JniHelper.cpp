#include "engine/java/JniHelper.h"
#include "engine/base/Log.h"
#include "engine/java/DesktopJava.h"
#include <cstring>
#include <map>
#include <tuple>

namespace engine {

namespace {

// While this is null, getEnv returns null and lookups through JNI fail.
void* sJavaVM = nullptr;

// Shortens a source path for the log: "engine/java/A.cpp" becomes "A.cpp". Null becomes an empty
// text, so that "%s" gets a valid pointer.
const char* baseName(const char* path) {
    if (!path) return "";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Reads one JNI type at position i and moves i past it, on success only. Primitives and void keep
// their own letter; 'T' stands for String, 'A' for a byte array and 'L' for other objects and
// arrays.
bool parseType(const std::string& s, size_t& i, char& out) {
    if (i >= s.size()) return false;
    char c = s[i];
    switch (c) {
    case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D': case 'V':
        out = c;
        ++i;
        return true;
    case 'L': {
        size_t end = s.find(';', i);
        // Refuses a class name that has no closing semicolon or is empty, as in "L;".
        if (end == std::string::npos || end == i + 1) return false;
        out = s.compare(i, end - i + 1, "Ljava/lang/String;") == 0 ? 'T' : 'L';
        i = end + 1;
        return true;
    }
    case '[': {
        size_t j = i + 1;
        char element = 0;
        if (!parseType(s, j, element) || element == 'V') return false;
        // "[B" gives 'A'. In "[[B" the inner call already returns 'A' as the element, so the outer
        // array becomes 'L', as does "[I".
        out = (element == 'B' && j == i + 2) ? 'A' : 'L';
        i = j;
        return true;
    }
    default:
        return false;
    }
}

bool isNumber(const JniValue& v) {
    return std::holds_alternative<int32_t>(v) || std::holds_alternative<int64_t>(v) ||
           std::holds_alternative<float>(v) || std::holds_alternative<double>(v);
}

// The caller must have checked isNumber; std::get throws for a value of any other type.
double asDouble(const JniValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* l = std::get_if<int64_t>(&v)) return double(*l);
    if (auto* f = std::get_if<float>(&v)) return *f;
    return std::get<double>(v);
}

// Java's widening between numbers is allowed; anything else must match.
bool convert(char type, const JniValue& in, JniValue& out) {
    switch (type) {
    case 'Z':
        if (!std::holds_alternative<bool>(in)) return false;
        out = in;
        return true;
    case 'B': case 'C': case 'S': case 'I':
        if (auto* i = std::get_if<int32_t>(&in)) { out = *i; return true; }
        if (auto* l = std::get_if<int64_t>(&in)) {
            // A 64-bit value is accepted only if it loses nothing: 2147483647 passes, 2147483648
            // is refused.
            if (*l < INT32_MIN || *l > INT32_MAX) return false;
            out = int32_t(*l);
            return true;
        }
        return false;
    case 'J':
        if (auto* i = std::get_if<int32_t>(&in)) { out = int64_t(*i); return true; }
        if (auto* l = std::get_if<int64_t>(&in)) { out = *l; return true; }
        return false;
    case 'F':
        // Doubles are taken as well and rounded to the nearest float, so a caller may pass a plain
        // literal such as 1.5.
        if (!isNumber(in)) return false;
        out = float(asDouble(in));
        return true;
    case 'D':
        if (!isNumber(in)) return false;
        out = asDouble(in);
        return true;
    case 'T':
        // std::monostate stands for Java's null, which a String parameter accepts.
        if (!std::holds_alternative<std::string>(in) && !std::holds_alternative<std::monostate>(in)) return false;
        out = in;
        return true;
    case 'A':
        if (!std::holds_alternative<JniBytes>(in) && !std::holds_alternative<std::monostate>(in)) return false;
        out = in;
        return true;
    default: // other objects: only null can be passed from here
        if (!std::holds_alternative<std::monostate>(in)) return false;
        out = in;
        return true;
    }
}

using MethodKey = std::tuple<std::string, std::string, std::string>;

std::map<MethodKey, JavaStaticMethod>& rawRegistry() {
    static std::map<MethodKey, JavaStaticMethod> r;
    return r;
}

// The stand-ins go in before anything else touches the registry, so that a
// later registration or removal is not undone by them.
std::map<MethodKey, JavaStaticMethod>& registry() {
    static bool filling = false;
    if (!filling) {
        filling = true;
        java::ensureDesktopJavaClasses();
    }
    return rawRegistry();
}

} // namespace

// "(Ljava/lang/String;FF)V" gives the arguments T, F, F and the return type V. After a failure,
// arguments may still hold the types read up to that point.
bool JniHelper::parseSignature(const std::string& sig, std::vector<char>& arguments, char& returnType) {
    arguments.clear();
    // The shortest valid signature, "()V", has three characters.
    if (sig.size() < 3 || sig[0] != '(') return false;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        char t = 0;
        // Void is valid only as a return type.
        if (!parseType(sig, i, t) || t == 'V') return false;
        arguments.push_back(t);
    }
    if (i >= sig.size()) return false;
    ++i;
    if (!parseType(sig, i, returnType)) return false;
    // Nothing may follow the return type, so "()VI" is refused.
    return i == sig.size();
}

void JniHelper::setJavaVM(void* vm) { sJavaVM = vm; }
void* JniHelper::getJavaVM() { return sJavaVM; }

void JniHelper::registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, JavaStaticMethod method) {
    // Registering the same class, name and signature again replaces the earlier function.
    registry()[MethodKey(className, methodName, signature)] = std::move(method);
}

void JniHelper::unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature) {
    registry().erase(MethodKey(className, methodName, signature));
}

void JniHelper::unregisterClass(const std::string& className) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();) {
        // erase returns the following entry, so the loop must not advance as well.
        if (std::get<0>(it->first) == className) it = r.erase(it);
        else ++it;
    }
}

bool JniHelper::hasStaticMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature) {
    return registry().count(MethodKey(className, methodName, signature)) > 0;
}

#ifndef ELF_REAL_JNI

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature, const char* file, int line) {
    // Clears what an earlier lookup left in a reused info; if this one fails, method stays empty
    // and call refuses it.
    info = JniMethodInfo();
    bool found = false;
    if (className && methodName && signature &&
        parseSignature(signature, info.argumentTypes, info.returnType)) {
        auto it = registry().find(MethodKey(className, methodName, signature));
        if (it != registry().end()) {
            // A copy, so the info still works after the method has been unregistered.
            info.method = it->second;
            found = true;
        }
    }
    if (!found) {
        log("%s %d: error to get methodInfo", baseName(file), line);
        return false;
    }
    info.className = className;
    info.methodName = methodName;
    info.signature = signature;
    return true;
}

bool JniHelper::call(JniMethodInfo& info, const JniArgs& args, JniValue* result) {
    if (!info.method) {
        log("JniHelper: %s.%s was not looked up", info.className.c_str(), info.methodName.c_str());
        return false;
    }
    JniArgs converted(args.size());
    bool fits = args.size() == info.argumentTypes.size();
    // A wrong argument count makes fits false from the start, which keeps the index inside
    // argumentTypes; otherwise the loop stops at the first argument that does not convert.
    for (size_t i = 0; fits && i < args.size(); ++i) fits = convert(info.argumentTypes[i], args[i], converted[i]);
    if (!fits) {
        log("JniHelper: arguments for %s.%s do not fit %s", info.className.c_str(), info.methodName.c_str(),
            info.signature.c_str());
        return false;
    }
    // The stand-in may replace its own registration while it runs.
    JavaStaticMethod method = info.method;
    JniValue r = method(converted);
    if (result) *result = std::move(r);
    return true;
}

#else // ELF_REAL_JNI

// A JNIEnv belongs to one thread, so it is asked for on each lookup instead of being stored. A
// native thread the VM does not know yet is attached first and stays attached afterwards.
JNIEnv* JniHelper::getEnv() {
    auto* vm = static_cast<JavaVM*>(sJavaVM);
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature, const char* file, int line) {
    info = JniMethodInfo();
    JNIEnv* env = getEnv();
    bool found = false;
    if (env && className && methodName && signature &&
        parseSignature(signature, info.argumentTypes, info.returnType)) {
        jclass cls = env->FindClass(className);
        if (cls) {
            jmethodID id = env->GetStaticMethodID(cls, methodName, signature);
            if (id) {
                info.env = env;
                // The info now owns this local reference, and call releases it. Both the reference
                // and env are valid only on the current thread, so call has to run on the thread
                // that did the lookup.
                info.classID = cls;
                info.methodID = id;
                found = true;
            } else {
                env->DeleteLocalRef(cls);
            }
        }
        // A failed FindClass or GetStaticMethodID leaves a Java exception pending, and most JNI
        // functions must not be called until it is cleared.
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    if (!found) {
        log("%s %d: error to get methodInfo", baseName(file), line);
        return false;
    }
    info.className = className;
    info.methodName = methodName;
    info.signature = signature;
    return true;
}

bool JniHelper::call(JniMethodInfo& info, const JniArgs& args, JniValue* result) {
    JNIEnv* env = info.env;
    if (!env || !info.methodID) return false;
    JniArgs converted(args.size());
    bool fits = args.size() == info.argumentTypes.size();
    for (size_t i = 0; fits && i < args.size(); ++i) fits = convert(info.argumentTypes[i], args[i], converted[i]);
    if (!fits) {
        log("JniHelper: arguments for %s.%s do not fit %s", info.className.c_str(), info.methodName.c_str(),
            info.signature.c_str());
        // The class reference is released on this path too, since the method will not be run.
        env->DeleteLocalRef(info.classID);
        info.classID = nullptr;
        return false;
    }
    std::vector<jvalue> values(converted.size());
    // Collects the references created for arguments, so they can be released after the call.
    std::vector<jobject> locals;
    for (size_t i = 0; i < converted.size(); ++i) {
        const JniValue& v = converted[i];
        jvalue& j = values[i];
        switch (info.argumentTypes[i]) {
        // convert has already given each value the type its code requires, so these std::get calls
        // cannot throw.
        case 'Z': j.z = std::get<bool>(v) ? JNI_TRUE : JNI_FALSE; break;
        case 'B': j.b = jbyte(std::get<int32_t>(v)); break;
        case 'C': j.c = jchar(std::get<int32_t>(v)); break;
        case 'S': j.s = jshort(std::get<int32_t>(v)); break;
        case 'I': j.i = jint(std::get<int32_t>(v)); break;
        case 'J': j.j = jlong(std::get<int64_t>(v)); break;
        case 'F': j.f = jfloat(std::get<float>(v)); break;
        case 'D': j.d = jdouble(std::get<double>(v)); break;
        case 'T':
            if (auto* s = std::get_if<std::string>(&v)) {
                j.l = env->NewStringUTF(s->c_str());
                locals.push_back(j.l);
            } else {
                j.l = nullptr;
            }
            break;
        case 'A':
            if (auto* b = std::get_if<JniBytes>(&v)) {
                jbyteArray a = env->NewByteArray(jsize(b->size()));
                env->SetByteArrayRegion(a, 0, jsize(b->size()), reinterpret_cast<const jbyte*>(b->data()));
                j.l = a;
                locals.push_back(a);
            } else {
                j.l = nullptr;
            }
            break;
        default: j.l = nullptr; break;
        }
    }
    jclass cls = info.classID;
    jmethodID id = info.methodID;
    const jvalue* a = values.empty() ? nullptr : values.data();
    JniValue r;
    switch (info.returnType) {
    case 'V': env->CallStaticVoidMethodA(cls, id, a); break;
    case 'Z': r = bool(env->CallStaticBooleanMethodA(cls, id, a)); break;
    case 'B': r = int32_t(env->CallStaticByteMethodA(cls, id, a)); break;
    case 'C': r = int32_t(env->CallStaticCharMethodA(cls, id, a)); break;
    case 'S': r = int32_t(env->CallStaticShortMethodA(cls, id, a)); break;
    case 'I': r = int32_t(env->CallStaticIntMethodA(cls, id, a)); break;
    case 'J': r = int64_t(env->CallStaticLongMethodA(cls, id, a)); break;
    case 'F': r = float(env->CallStaticFloatMethodA(cls, id, a)); break;
    case 'D': r = double(env->CallStaticDoubleMethodA(cls, id, a)); break;
    // 'T', 'A' and 'L' all come back as an object. Only strings and byte arrays are copied out; a
    // null or another kind of object leaves r as it was constructed.
    default: {
        jobject o = env->CallStaticObjectMethodA(cls, id, a);
        if (o && info.returnType == 'T') {
            const char* chars = env->GetStringUTFChars(static_cast<jstring>(o), nullptr);
            if (chars) {
                // Copied before the release, after which chars is no longer valid.
                r = std::string(chars);
                env->ReleaseStringUTFChars(static_cast<jstring>(o), chars);
            }
        } else if (o && info.returnType == 'A') {
            auto arr = static_cast<jbyteArray>(o);
            JniBytes bytes(size_t(env->GetArrayLength(arr)));
            env->GetByteArrayRegion(arr, 0, jsize(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
            r = std::move(bytes);
        }
        if (o) env->DeleteLocalRef(o);
        break;
    }
    }
    bool ok = true;
    // An exception thrown by the Java method is printed, cleared and reported as false, so that it
    // does not disturb the next JNI call.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ok = false;
    }
    // Local references otherwise last until control returns to Java, and a long native loop could
    // fill the VM's table of them.
    for (jobject o : locals) env->DeleteLocalRef(o);
    env->DeleteLocalRef(info.classID);
    // One lookup serves one call: the class reference is gone, so the info must be looked up again
    // before the next.
    info.classID = nullptr;
    // Also written after an exception, so callers have to go by the returned bool.
    if (result) *result = std::move(r);
    return ok;
}

#endif

} // namespace engine
