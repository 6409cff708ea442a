#pragma once
#include "Extends/node/text/ElfLabelTTF.h"

namespace elf {

// The framework label under the name layout documents use; its longer create
// forms take the dimensions and alignments before the font.
class TextNode : public ElfLabelTTF {
public:
    // Not meant to be called (documents and scripts give a text): asserts, then
    // makes the label anyway.
    static TextNode* create();
    static TextNode* create(const char* text, const char* fontName, float fontSize);
    static TextNode* create(const char* text, const engine::Size& dimensions, int hAlignment, const char* fontName,
                            float fontSize);
    static TextNode* create(const char* text, const engine::Size& dimensions, int hAlignment, int vAlignment,
                            const char* fontName, float fontSize);
    std::string description() override;
};

} // namespace elf
