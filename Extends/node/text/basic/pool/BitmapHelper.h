#pragma once
#include "engine/java/NativeCallbacks.h"
#include <cstdint>
#include <string>
#include <vector>

namespace elf {

struct _FontDefinition;

// Draws one pool-label text through the engine's Java text-bitmap class and
// keeps what Java answers with (width, height and a copy of the pixels, RGBA
// premultiplied, in the byte order Java delivered).
class BitmapHelper : public engine::java::TextBitmapReceiver {
public:
    static BitmapHelper* getInstance();

    // False when the alignment is not supported ("Not supported alignment
    // format!"), the Java method is missing, or Java answered without pixels.
    bool getBitmapFromJavaShadowStroke(const char* text, const _FontDefinition& definition);

    void nativeInitBitmapDC0(int width, int height, const uint8_t* pixels, size_t length) override;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Moves the pixels out; the helper is empty afterwards.
    std::vector<uint8_t> takePixels();

private:
    void reset();
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace elf
