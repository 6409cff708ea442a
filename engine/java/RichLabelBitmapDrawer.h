#pragma once
#include "engine/java/JniHelper.h"

namespace engine {
namespace java {

// Desktop stand-in for the Java rich-label renderer. Each call reports, in this
// order: nativeResetBitmapDC; one nativeSaveLinkMeta per line a link occupies
// (points in the label's space, origin bottom-left of the text area); the
// padding stroke and shadow put left of and below the text area, in pixels;
// and the premultiplied RGBA pixels through nativeInitBitmapDC. Malformed
// markup is logged and answered with a 0 x 0 bitmap.
//
// The fourteenth argument is taken as the shadow colour (a Java colour int);
// -1, which is what the label sends, selects black at 30 % opacity.
class RichLabelBitmapDrawer {
public:
    static void registerMethods();
    static JniValue createRichLabelBitmap(const JniArgs& args);
};

} // namespace java
} // namespace engine
