#pragma once
#include "engine/renderer/Texture2D.h"

namespace elf {

struct _FontDefinition;

// The texture of a pool label.
class Texture2D_poollabel : public engine::Texture2D {
public:
    bool initWithPoolString(const char* text, const _FontDefinition& definition);
};

} // namespace elf
