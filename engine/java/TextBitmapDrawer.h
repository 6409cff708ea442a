#pragma once
#include "engine/java/JniHelper.h"

namespace engine {
struct TextStyle;
namespace java {

// Desktop stand-in for the engine's Java text-bitmap class: draws one style of
// text with the engine's text renderer and hands the premultiplied RGBA pixels
// to nativeInitBitmapDC0 before returning (0 x 0 when nothing could be drawn).
class TextBitmapDrawer {
public:
    static void registerMethods();
    static JniValue createTextBitmapShadowStroke0(const JniArgs& args);

    // Alignment code: high nibble vertical (1 top, 3 centre, 2 bottom), low
    // nibble horizontal (1 left, 2 right, 3 centre); other values mean top/left.
    static void applyAlignmentCode(int code, TextStyle& style);
};

} // namespace java
} // namespace engine
