// Texture2D's text constructors live beside the text renderer they drive.
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/text/TextRenderer.h"
#include <algorithm>

namespace engine {

bool Texture2D::initWithString(const char* text, const FontDefinition& def) {
    if (!text) {
        log("Texture2D: initWithString without a text");
        return false;
    }
    TextStyle style;
    style.fontName = def.fontName;
    style.fontSize = float(def.fontSize);
    style.setDimensions(def.dimensions.width, def.dimensions.height, Director::getInstance()->getContentScaleFactor());
    style.hAlign = def.alignment;
    style.vAlign = def.vertAlignment;
    style.fill = ccc4FFromccc3B(def.fontFillColor);
    if (def.stroke.strokeEnabled && def.stroke.strokeSize > 0) {
        style.stroke = true;
        style.strokeColor = ccc4FFromccc3B(def.stroke.strokeColor);
        style.strokeSize = def.stroke.strokeSize;
    }
    if (def.shadow.shadowEnabled) {
        style.shadow = true;
        style.shadowOffset = Point(def.shadow.shadowOffset.width, def.shadow.shadowOffset.height);
        style.shadowBlur = def.shadow.shadowBlur;
        style.shadowColor = Color4F(0, 0, 0, def.shadow.shadowOpacity);
    }
    TextBitmap bitmap;
    if (!TextRenderer::render(text, style, bitmap)) return false;
    // The bitmap goes to the texture as it is: an image copy of it would stay
    // until the end of the frame, a whole label's pixels for every label made.
    return initWithRGBAPixels(bitmap.pixels.data(), unsigned(std::max(bitmap.width, 0)),
                              unsigned(std::max(bitmap.height, 0)), true);
}

bool Texture2D::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    FontDefinition def;
    def.fontName = fontName ? fontName : "";
    def.fontSize = int(fontSize);
    def.dimensions = dimensions;
    def.alignment = hAlignment;
    def.vertAlignment = vAlignment;
    return initWithString(text, def);
}

bool Texture2D::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, Size(0, 0), TextHAlignment::CENTER, TextVAlignment::TOP);
}

} // namespace engine
