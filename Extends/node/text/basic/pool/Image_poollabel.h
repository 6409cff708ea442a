#pragma once
#include "engine/platform/Image.h"

namespace elf {

struct _FontDefinition;

// A pool-label text drawn by the Java text-bitmap class.
class Image_poollabel : public engine::Image {
public:
    bool initWithPoolStringShadowStroke(const char* text, const _FontDefinition& definition);
};

} // namespace elf
