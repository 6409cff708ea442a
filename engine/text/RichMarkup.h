#pragma once
#include "engine/text/TextLayout.h"
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A link of marked-up text: its tag and the colours of its touch rectangles
// (Java colour ints: alpha in bits 24-31, then red, green, blue).
struct RichLink {
    int tag = 0;
    uint32_t normalColor = 0x00000000;
    uint32_t selectedColor = 0x80808080;
};

// Our rich-text markup (docs/rich-markup.md):
//   [color=#RRGGBB] or [color=#AARRGGBB] ... [/color]
//   [size=N] ... [/size]            N in points
//   [b] [/b]  [i] [/i]  [u] [/u]
//   [br]                            line break (a newline character works too)
//   [link tag=N normal=#AARRGGBB selected=#AARRGGBB] ... [/link]
//   [[                              a literal "["
// Tags nest and must close in order; anything else is malformed.
class RichMarkup {
public:
    // Splits `text` into styled runs starting from `base`. Point sizes are
    // multiplied by `scale`. False with `error` (position and reason) for
    // malformed markup; the outputs are then empty.
    static bool parse(const std::string& text, const TextRunStyle& base, float scale, std::vector<TextRun>& runs,
                      std::vector<RichLink>& links, std::string& error);

    // "#RRGGBB" (opaque) or "#AARRGGBB" as a Java colour int.
    static bool parseColor(const std::string& text, uint32_t& argb);
};

} // namespace engine
