#pragma once
#include "engine/text/FontDefinition.h"

namespace engine {

// The effects of a true-type label (shadow, stroke, fill colour), shared by
// the engine's label and the framework's. Each setter says whether the picture
// changed, so a label renders its string again only then. Sizes are points.
struct LabelEffects {
    bool shadowEnabled = false;
    Size shadowOffset;
    float shadowOpacity = 0;
    float shadowBlur = 0;
    bool strokeEnabled = false;
    Color3B strokeColor{0, 0, 0};
    float strokeSize = 0;
    Color3B fillColor{255, 255, 255};

    bool enableShadow(const Size& offset, float opacity, float blur) {
        bool changed = !shadowEnabled || shadowOffset.width != offset.width || shadowOffset.height != offset.height ||
                       shadowOpacity != opacity || shadowBlur != blur;
        shadowEnabled = true;
        shadowOffset = offset;
        shadowOpacity = opacity;
        shadowBlur = blur;
        return changed;
    }
    bool disableShadow() {
        if (!shadowEnabled) return false;
        shadowEnabled = false;
        return true;
    }
    bool enableStroke(const Color3B& color, float size) {
        bool changed = !strokeEnabled || strokeColor != color || strokeSize != size;
        strokeEnabled = true;
        strokeColor = color;
        strokeSize = size;
        return changed;
    }
    bool disableStroke() {
        if (!strokeEnabled) return false;
        strokeEnabled = false;
        return true;
    }
    bool setFillColor(const Color3B& color) {
        if (fillColor == color) return false;
        fillColor = color;
        return true;
    }
    void readFrom(const FontDefinition& d) {
        shadowEnabled = d.shadow.shadowEnabled;
        shadowOffset = d.shadow.shadowOffset;
        shadowOpacity = d.shadow.shadowOpacity;
        shadowBlur = d.shadow.shadowBlur;
        strokeEnabled = d.stroke.strokeEnabled;
        strokeColor = d.stroke.strokeColor;
        strokeSize = d.stroke.strokeSize;
        fillColor = d.fontFillColor;
    }
    // Sizes times `scale` (the content scale when rendering).
    void writeTo(FontDefinition& d, float scale) const {
        d.fontFillColor = fillColor;
        d.stroke.strokeEnabled = strokeEnabled;
        d.stroke.strokeColor = strokeColor;
        d.stroke.strokeSize = strokeSize * scale;
        d.shadow.shadowEnabled = shadowEnabled;
        d.shadow.shadowOffset = Size(shadowOffset.width * scale, shadowOffset.height * scale);
        d.shadow.shadowBlur = shadowBlur;
        d.shadow.shadowOpacity = shadowOpacity;
    }
};

} // namespace engine
