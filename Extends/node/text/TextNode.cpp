/*
 * Creates text labels through one helper, make(), which allocates a node, runs the given
 * initialiser, and returns the node autoreleased, or deletes it and returns null on failure. The
 * create() forms that take a text differ only in what they pass to initWithString(), filling in
 * fixed alignments or an empty size where the caller gives none.
 */
#include "Extends/node/text/TextNode.h"
#include "engine/base/Assert.h"
#include <cstdio>

using namespace engine;

namespace elf {

namespace {
template <class Init>
TextNode* make(Init init) {
    auto* node = new TextNode();
    if (init(node)) return autoreleased(node);
    delete node;
    return nullptr;
}
} // namespace

TextNode* TextNode::create() {
    ENGINE_ASSERT(false, "TextNode : Should Not Be Here ");
    return make([](TextNode* n) { return n->init(); });
}

TextNode* TextNode::create(const char* text, const char* fontName, float fontSize) {
    return make([&](TextNode* n) { return n->initWithString(text, fontName, fontSize, Size(), 1, 0); });
}

TextNode* TextNode::create(const char* text, const Size& dimensions, int hAlignment, const char* fontName,
                           float fontSize) {
    return make([&](TextNode* n) { return n->initWithString(text, fontName, fontSize, dimensions, hAlignment, 0); });
}

TextNode* TextNode::create(const char* text, const Size& dimensions, int hAlignment, int vAlignment,
                           const char* fontName, float fontSize) {
    return make([&](TextNode* n) {
        return n->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

std::string TextNode::description() {
    char buf[96];
    // snprintf writes at most 95 characters and the terminator, so a long font name cuts the
    // description short instead of overrunning the buffer.
    std::snprintf(buf, sizeof buf, "<TextNode | FontName = %s, FontSize = %.1f>", _fontName.c_str(),
                  double(_fontSize));
    return buf;
}

} // namespace elf
