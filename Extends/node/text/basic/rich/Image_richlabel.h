#pragma once
#include "Extends/node/text/basic/rich/LinkMeta.h"
#include "engine/base/Geometry.h"
#include "engine/platform/Image.h"

namespace elf {

// A rich-label text drawn by the Java renderer, with the link fragments and
// the shadow/stroke padding it reported.
class Image_richlabel : public engine::Image {
public:
    bool initWithRichStringShadowStroke(const char* text, int width, int height, int align, const char* fontName,
                                        int fontSize, float r, float g, float b, float a, bool shadow,
                                        float shadowX, float shadowY, float shadowR, float shadowG, float shadowB,
                                        float shadowA, float shadowBlur, bool stroke, float strokeR, float strokeG,
                                        float strokeB, float strokeA, float strokeSize);
    const LinkMetaList& getLinks() const { return _links; }
    const engine::Point& getShadowStrokePadding() const { return _padding; }

private:
    LinkMetaList _links;
    engine::Point _padding;
};

} // namespace elf
