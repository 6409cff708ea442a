#pragma once
#include "Extends/node/text/basic/pool/_FontDefinition.h"
#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include <string>

namespace elf {

// What a pool or rich label keeps of its style (sizes in points, colours as
// four floats), and how a change is judged: each effect setter stores its
// values and says whether the picture changed, so the label renders only then.
struct PoolLabelStyle {
    engine::Size dimensions;
    int hAlignment = 1;
    int vAlignment = 1;
    std::string fontName;
    float fontSize = 0;
    bool shadowEnabled = false;
    engine::Size shadowOffset;
    engine::Color4F shadowColor{0, 0, 0, 0.3f};
    float shadowBlur = 0;
    bool strokeEnabled = false;
    engine::Color4F strokeColor{1, 1, 1, 1};
    float strokeSize = 0;
    engine::Color4F fillColor{1, 1, 1, 1};

    // Each stores a new value and says whether it differs from the old one.
    bool setDimensions(const engine::Size& size);
    bool setHAlignment(int alignment);
    bool setVAlignment(int alignment);
    bool setFontSize(float size);
    bool setFontName(const char* name);

    // Switching the effect on or changing any value (each colour component
    // counts) is a change.
    bool enableShadow(const engine::Size& offset, const engine::Color4F& color, float blur);
    bool enableStroke(const engine::Color4F& color, float size);
    bool setFill(const engine::Color4F& color);
    // A change only when the effect was on.
    bool disableShadow();
    bool disableStroke();

    // Everything from a record, as it stands.
    void apply(const _FontDefinition& definition);
    // The record handed to the renderer: sizes times scale (the font size stays a float).
    _FontDefinition definition(float scale) const;
};

} // namespace elf
