#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The native methods of the engine's Java text drawers. The Java side calls
// them while a drawing call is running, on the calling (main) thread, so a
// label installs its receiver, calls the drawer and has the bitmap when the
// call returns. Pixels are RGBA, premultiplied, rows top to bottom, as Java
// delivers them; a length that does not match width * height * 4 arrives as an
// empty 0 x 0 bitmap.
namespace engine {
namespace java {

class TextBitmapReceiver {
public:
    virtual ~TextBitmapReceiver() = default;
    virtual void nativeInitBitmapDC0(int width, int height, const uint8_t* pixels, size_t length) = 0;
};

class RichLabelBitmapReceiver {
public:
    virtual ~RichLabelBitmapReceiver() = default;
    // First thing of every rendering.
    virtual void nativeResetBitmapDC() = 0;
    // One link fragment: colours as Java ints (alpha in bits 24-31, then red,
    // green, blue), rectangle in points in the label's space, origin bottom-left.
    virtual void nativeSaveLinkMeta(int normalColor, int selectedColor, int tag, float x, float y, float width,
                                    float height) = 0;
    // Pixels between the bitmap's left/bottom edges and the text area.
    virtual void nativeSaveShadowStrokePadding(float x, float y) = 0;
    virtual void nativeInitBitmapDC(int width, int height, const uint8_t* pixels, size_t length) = 0;
};

// Receivers are not owned; null drops the calls. Each setter returns the
// previous receiver.
TextBitmapReceiver* setTextBitmapReceiver(TextBitmapReceiver* receiver);
TextBitmapReceiver* getTextBitmapReceiver();
RichLabelBitmapReceiver* setRichLabelBitmapReceiver(RichLabelBitmapReceiver* receiver);
RichLabelBitmapReceiver* getRichLabelBitmapReceiver();

// Entry points for the Java side (the desktop drawers call them directly; with
// real JNI the exported Java_* functions forward here).
void nativeInitBitmapDC0(int width, int height, const uint8_t* pixels, size_t length);
void nativeResetBitmapDC();
void nativeSaveLinkMeta(int normalColor, int selectedColor, int tag, float x, float y, float width, float height);
void nativeSaveShadowStrokePadding(float x, float y);
void nativeInitBitmapDC(int width, int height, const uint8_t* pixels, size_t length);

// Keeps the last text bitmap while installed; restores the previous receiver
// when it goes.
class TextBitmapCapture : public TextBitmapReceiver {
public:
    TextBitmapCapture();
    ~TextBitmapCapture() override;
    TextBitmapCapture(const TextBitmapCapture&) = delete;
    TextBitmapCapture& operator=(const TextBitmapCapture&) = delete;
    void nativeInitBitmapDC0(int width, int height, const uint8_t* pixels, size_t length) override;

    bool received = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

private:
    TextBitmapReceiver* _previous;
};

// Keeps everything a rich-label rendering reports while installed.
class RichLabelBitmapCapture : public RichLabelBitmapReceiver {
public:
    struct LinkMeta {
        int normalColor, selectedColor, tag;
        float x, y, width, height;
    };
    RichLabelBitmapCapture();
    ~RichLabelBitmapCapture() override;
    RichLabelBitmapCapture(const RichLabelBitmapCapture&) = delete;
    RichLabelBitmapCapture& operator=(const RichLabelBitmapCapture&) = delete;
    void nativeResetBitmapDC() override;
    void nativeSaveLinkMeta(int normalColor, int selectedColor, int tag, float x, float y, float width,
                            float height) override;
    void nativeSaveShadowStrokePadding(float x, float y) override;
    void nativeInitBitmapDC(int width, int height, const uint8_t* pixels, size_t length) override;

    int resets = 0;
    bool received = false;
    std::vector<LinkMeta> links;
    float paddingX = 0, paddingY = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

private:
    RichLabelBitmapReceiver* _previous;
};

} // namespace java
} // namespace engine
