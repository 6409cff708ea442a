#pragma once
#include "engine/base/Geometry.h"

namespace engine {

// The corner read-out of draw calls and frames per second,
// drawn with a tiny built-in digit font so it needs no font file.
namespace StatsOverlay {
void draw(unsigned int drawCalls, float secondsPerFrame, float fps, const Size& winSize);
// Drops the glyph texture (context loss, tests).
void reset();
} // namespace StatsOverlay

} // namespace engine
