/*
 * Hands the bitmaps and link data produced by the Java text drawers to whichever receiver is
 * installed at that moment. One global pointer serves plain text and another rich labels; calls
 * that find their pointer null are dropped. The capture classes install themselves on construction
 * and put the former receiver back on destruction. With real JNI the exported functions copy the
 * Java array and then take the same path. The pointers have no lock, so installing and drawing
 * belong on one thread.
 */
#include "engine/java/NativeCallbacks.h"
#include "engine/base/Log.h"
#ifdef ELF_REAL_JNI
#include <jni.h>
#endif

namespace engine {
namespace java {

namespace {
TextBitmapReceiver* sTextReceiver = nullptr;     // installed by its owner, not owned here
RichLabelBitmapReceiver* sRichReceiver = nullptr; // installed by its owner, not owned here

// Accepts 0 x 0 with no bytes, which is how a drawer reports that nothing was drawn, or non-null
// pixels of exactly four bytes each: 10 x 5 needs 200. The sign tests come before the casts
// because a negative int would become a huge size_t.
bool validBitmap(const char* what, int width, int height, const uint8_t* pixels, size_t length) {
    if (width == 0 && height == 0 && length == 0) return true;
    if (width > 0 && height > 0 && pixels && length == size_t(width) * size_t(height) * 4) return true;
    log("%s: %d x %d pixels do not match %zu bytes", what, width, height, length);
    return false;
}
} // namespace

TextBitmapReceiver* setTextBitmapReceiver(TextBitmapReceiver* receiver) {
    TextBitmapReceiver* old = sTextReceiver;
    sTextReceiver = receiver;
    return old;
}
TextBitmapReceiver* getTextBitmapReceiver() { return sTextReceiver; }

RichLabelBitmapReceiver* setRichLabelBitmapReceiver(RichLabelBitmapReceiver* receiver) {
    RichLabelBitmapReceiver* old = sRichReceiver;
    sRichReceiver = receiver;
    return old;
}
RichLabelBitmapReceiver* getRichLabelBitmapReceiver() { return sRichReceiver; }

void nativeInitBitmapDC0(int width, int height, const uint8_t* pixels, size_t length) {
    if (!sTextReceiver) return;
    if (validBitmap("nativeInitBitmapDC0", width, height, pixels, length))
        sTextReceiver->nativeInitBitmapDC0(width, height, pixels, length);
    else
        sTextReceiver->nativeInitBitmapDC0(0, 0, nullptr, 0);
}

void nativeResetBitmapDC() {
    if (sRichReceiver) sRichReceiver->nativeResetBitmapDC();
}

void nativeSaveLinkMeta(int normalColor, int selectedColor, int tag, float x, float y, float width, float height) {
    if (sRichReceiver) sRichReceiver->nativeSaveLinkMeta(normalColor, selectedColor, tag, x, y, width, height);
}

void nativeSaveShadowStrokePadding(float x, float y) {
    if (sRichReceiver) sRichReceiver->nativeSaveShadowStrokePadding(x, y);
}

void nativeInitBitmapDC(int width, int height, const uint8_t* pixels, size_t length) {
    if (!sRichReceiver) return;
    if (validBitmap("nativeInitBitmapDC", width, height, pixels, length))
        sRichReceiver->nativeInitBitmapDC(width, height, pixels, length);
    else
        sRichReceiver->nativeInitBitmapDC(0, 0, nullptr, 0);
}

// Captures must go in reverse order of creation. If the older of two went first, the newer one
// would stop receiving and later reinstall a pointer to the destroyed one.
TextBitmapCapture::TextBitmapCapture() : _previous(setTextBitmapReceiver(this)) {}
TextBitmapCapture::~TextBitmapCapture() { setTextBitmapReceiver(_previous); }

void TextBitmapCapture::nativeInitBitmapDC0(int w, int h, const uint8_t* px, size_t length) {
    // Set for an empty bitmap too, so it means answered, not drawn; the size tells which.
    received = true;
    width = w;
    height = h;
    // Copied because the caller's buffer is only borrowed: the JNI functions below free theirs on
    // return.
    pixels.assign(px, px + length);
}

RichLabelBitmapCapture::RichLabelBitmapCapture() : _previous(setRichLabelBitmapReceiver(this)) {}
RichLabelBitmapCapture::~RichLabelBitmapCapture() { setRichLabelBitmapReceiver(_previous); }

// Drops the links and padding of the previous rendering, while the pixels, size and received flag
// stay until nativeInitBitmapDC.
void RichLabelBitmapCapture::nativeResetBitmapDC() {
    ++resets;
    links.clear();
    paddingX = paddingY = 0;
}

void RichLabelBitmapCapture::nativeSaveLinkMeta(int normalColor, int selectedColor, int tag, float x, float y,
                                                float w, float h) {
    // Filled by position, so this order must match the fields of LinkMeta; swapping two of the
    // same type would still compile.
    links.push_back({normalColor, selectedColor, tag, x, y, w, h});
}

void RichLabelBitmapCapture::nativeSaveShadowStrokePadding(float x, float y) {
    paddingX = x;
    paddingY = y;
}

void RichLabelBitmapCapture::nativeInitBitmapDC(int w, int h, const uint8_t* px, size_t length) {
    received = true;
    width = w;
    height = h;
    pixels.assign(px, px + length);
}

} // namespace java
} // namespace engine

#ifdef ELF_REAL_JNI

namespace {
// A null array gives an empty vector, which passes validBitmap only together with 0 x 0.
// GetByteArrayRegion copies, so no array elements have to be released.
std::vector<uint8_t> bytesOf(JNIEnv* env, jbyteArray array) {
    std::vector<uint8_t> out;
    if (!array) return out;
    out.resize(size_t(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, jsize(out.size()), reinterpret_cast<jbyte*>(out.data()));
    return out;
}
} // namespace

extern "C" {

// The Java VM looks these functions up by name, so the package, class and method in each name must
// match the Java side.
JNIEXPORT void JNICALL Java_org_elf_lib_ElfBitmap_nativeInitBitmapDC0(JNIEnv* env, jclass, jint width, jint height,
                                                                       jbyteArray pixels) {
    std::vector<uint8_t> px = bytesOf(env, pixels);
    engine::java::nativeInitBitmapDC0(width, height, px.data(), px.size());
}

JNIEXPORT void JNICALL Java_org_elf_lib_RichLabelBitmap_nativeResetBitmapDC(JNIEnv*, jclass) {
    engine::java::nativeResetBitmapDC();
}

JNIEXPORT void JNICALL Java_org_elf_lib_RichLabelBitmap_nativeSaveLinkMeta(JNIEnv*, jclass, jint normalColor,
                                                                            jint selectedColor, jint tag, jfloat x,
                                                                            jfloat y, jfloat width, jfloat height) {
    engine::java::nativeSaveLinkMeta(normalColor, selectedColor, tag, x, y, width, height);
}

JNIEXPORT void JNICALL Java_org_elf_lib_RichLabelBitmap_nativeSaveShadowStrokePadding(JNIEnv*, jclass, jfloat x,
                                                                                       jfloat y) {
    engine::java::nativeSaveShadowStrokePadding(x, y);
}

JNIEXPORT void JNICALL Java_org_elf_lib_RichLabelBitmap_nativeInitBitmapDC(JNIEnv* env, jclass, jint width,
                                                                            jint height, jbyteArray pixels) {
    std::vector<uint8_t> px = bytesOf(env, pixels);
    engine::java::nativeInitBitmapDC(width, height, px.data(), px.size());
}

} // extern "C"

#endif
