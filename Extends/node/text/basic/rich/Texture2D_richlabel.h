#pragma once
#include "Extends/node/text/basic/rich/LinkMeta.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/Texture2D.h"

namespace elf {

struct _FontDefinition;

// The texture of a rich label, with the link fragments and padding of its rendering.
class Texture2D_richlabel : public engine::Texture2D {
public:
    // False for an unsupported vertical alignment ("Not supported alignment
    // format!") or when the renderer gave no picture.
    bool initWithRichString(const char* text, const _FontDefinition& definition);
    const LinkMetaList& getLinks() const { return _links; }
    const engine::Point& getShadowStrokePadding() const { return _padding; }

private:
    LinkMetaList _links;
    engine::Point _padding;
};

} // namespace elf
