/*
 * Builds the pool label in init and passes each setter on to it. The setters here then call
 * updateDelegateNodeContentSize, since a new string, font or box can change the rendered size and
 * leave the node's own size stale. _label is null until init creates it, and the setters use it
 * unchecked, so init must come first.
 */
#include "Extends/node/text/LabelNode.h"
#include <cstdio>

namespace elf {

LabelNode* LabelNode::create() {
    auto* node = new LabelNode();
    if (node->init()) return engine::autoreleased(node);
    delete node;
    return nullptr;
}

LabelNode::LabelNode() = default;

bool LabelNode::init() {
    if (!ElfDelegateNode::init()) return false;
    _label = PoolLabelTTF::create();
    if (!_label) return false;
    setDelegateNode(_label.get());
    return true;
}

// The buffer holds 95 characters and a terminator; snprintf cuts a longer description, so a long
// font name can push the size out.
std::string LabelNode::description() {
    char buf[96];
    std::snprintf(buf, sizeof buf, "<LabelNode | FontName = %s, FontSize = %.1f>", getFontName(),
                  double(getFontSize()));
    return buf;
}

void LabelNode::setString(const char* text) {
    _label->setString(text);
    updateDelegateNodeContentSize();
}

void LabelNode::setFontName(const char* name) {
    _label->setFontName(name);
    updateDelegateNodeContentSize();
}

void LabelNode::setFontSize(float size) {
    _label->setFontSize(size);
    updateDelegateNodeContentSize();
}

void LabelNode::setDimensions(const engine::Size& dimensions) {
    _label->setDimensions(dimensions);
    updateDelegateNodeContentSize();
}

void LabelNode::disableShadow(bool update) {
    _label->disableShadow(update);
    updateDelegateNodeContentSize();
}

void LabelNode::disableStroke(bool update) {
    _label->disableStroke(update);
    updateDelegateNodeContentSize();
}

void LabelNode::setTextDefinition(const _FontDefinition& definition) {
    _label->setTextDefinition(definition);
    updateDelegateNodeContentSize();
}

} // namespace elf
