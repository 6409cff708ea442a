#pragma once
#include "Extends/node/text/basic/rich/LinkMeta.h"
#include "engine/base/Geometry.h"
#include "engine/java/NativeCallbacks.h"
#include <cstdint>
#include <vector>

namespace elf {

// The one bitmap context through which rich labels call the Java renderer and
// receive its answers (link fragments, padding, pixels) during the call.
class CLBitmapDC : public engine::java::RichLabelBitmapReceiver {
public:
    static CLBitmapDC* sharedCLBitmapDC();

    // Calls "createRichLabelBitmap"; the fourteenth argument is always -1. False
    // when the method is missing ("%s %d: error to get methodInfo") or the call failed.
    bool getBitmapFromJavaShadowStroke(const char* text, int width, int height, int align, const char* fontName,
                                       int fontSize, float r, float g, float b, float a, bool shadow, float shadowX,
                                       float shadowY, float shadowBlur, bool stroke, float strokeR, float strokeG,
                                       float strokeB, float strokeA, float strokeSize);

    void nativeResetBitmapDC() override;
    void nativeSaveLinkMeta(int normalColor, int selectedColor, int tag, float x, float y, float width,
                            float height) override;
    void nativeSaveShadowStrokePadding(float x, float y) override;
    void nativeInitBitmapDC(int width, int height, const uint8_t* pixels, size_t length) override;

    const LinkMetaList& getLinks() const { return _links; }
    const engine::Point& getPadding() const { return _padding; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Hands the pixels over; the context keeps neither buffer nor size afterwards.
    std::vector<uint8_t> takeData();

private:
    LinkMetaList _links;
    engine::Point _padding;
    int _width = 0, _height = 0;
    std::vector<uint8_t> _data;
};

} // namespace elf
