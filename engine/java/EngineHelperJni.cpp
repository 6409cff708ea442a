/*
 * Connects native callers with the Java helper class in both directions. Opening a dialog stores
 * one callback with its context and calls Java; the answer returns through
 * nativeSetEditTextDialogResult, which empties that single slot and runs the callback. The slot
 * has no lock and relies on its users sharing one thread.
 */
#include "engine/java/EngineHelperJni.h"
#include "engine/java/JniHelper.h"
#include "engine/java/JavaClasses.h"
#include <vector>

namespace engine {
namespace java {

namespace {
EditTextCallback sCallback = nullptr;
void* sContext = nullptr; // the caller's, handed back untouched
} // namespace

void showEditTextDialogJNI(const char* title, const char* message, int inputMode, int inputFlag, int returnType,
                           int maxLength, EditTextCallback callback, void* ctx) {
    // Stored before the call, so that an answer arriving during it already finds its receiver.
    sCallback = callback;
    sContext = ctx;
    JniHelper::callStaticVoidMethod(kHelperClass, kShowEditTextDialogMethod, kShowEditTextDialogSignature,
                                    title ? title : "", message ? message : "", inputMode, inputFlag, returnType,
                                    maxLength);
}

void cancelEditTextDialogCallback(void* ctx) {
    if (!sCallback || sContext != ctx) return;
    sCallback = nullptr;
    sContext = nullptr;
}

void nativeSetEditTextDialogResult(const uint8_t* text, size_t length) {
    // Copied and cleared before the callback runs; clearing afterwards would wipe the registration
    // of a dialog the callback itself opens.
    EditTextCallback callback = sCallback;
    void* ctx = sContext;
    sCallback = nullptr;
    sContext = nullptr;
    if (!callback) return;
    std::string s(reinterpret_cast<const char*>(text), text ? length : 0);
    callback(s.c_str(), ctx);
}

std::string getStringWithEllipsisJni(const char* text, float width, float fontSize) {
    if (!text) return std::string();
    return JniHelper::callStaticStringMethod(kHelperClass, kGetStringWithEllipsisMethod,
                                             kGetStringWithEllipsisSignature, text, width, fontSize);
}

} // namespace java
} // namespace engine

#ifdef ELF_REAL_JNI
#include <jni.h>

// JNI's default lookup finds this function by its name, which spells out package, class and
// method, so it has to change along with the Java side.
extern "C" JNIEXPORT void JNICALL Java_org_elf_lib_ElfHelper_nativeSetEditTextDialogResult(JNIEnv* env, jclass,
                                                                                          jbyteArray text) {
    std::vector<uint8_t> bytes;
    // A null array still counts as an answer: the callback receives an empty text.
    if (text) {
        bytes.resize(size_t(env->GetArrayLength(text)));
        env->GetByteArrayRegion(text, 0, jsize(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    }
    engine::java::nativeSetEditTextDialogResult(bytes.data(), bytes.size());
}
#endif
