#pragma once
#include <vector>

namespace elf {

// One link fragment as the rich-text renderer reports it: colours as Java
// colour ints (alpha in bits 24-31, then red, green, blue); the lower-left
// corner and size in points in the label's space (the size may be negative).
struct LinkMeta {
    int normalColor = 0;
    int selectedColor = 0;
    int tag = 0;
    float x = 0, y = 0;
    float width = 0, height = 0;
};

using LinkMetaList = std::vector<LinkMeta>;

} // namespace elf
