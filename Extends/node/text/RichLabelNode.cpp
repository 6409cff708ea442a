/*
 * Shows a rich label through a node: init() creates the label and hands it to the delegate base,
 * and the setters here forward to the label. Each then has the base update the node's content
 * size, because the change may give the label a different extent. The other methods use _label
 * without a check, so init() must have succeeded before they are called.
 */
#include "Extends/node/text/RichLabelNode.h"

namespace elf {

RichLabelNode* RichLabelNode::create() {
    auto* node = new RichLabelNode();
    if (node->init()) return engine::autoreleased(node);
    delete node;
    return nullptr;
}

RichLabelNode::RichLabelNode() = default;

bool RichLabelNode::init() {
    if (!ElfDelegateNode::init()) return false;
    _label = RichLabelTTF::create();
    if (!_label) return false;
    setDelegateNode(_label.get());
    return true;
}

void RichLabelNode::setString(const char* text) {
    _label->setString(text);
    updateDelegateNodeContentSize();
}

void RichLabelNode::setTextDefinition(const _FontDefinition* definition) {
    _label->setTextDefinition(definition);
    updateDelegateNodeContentSize();
}

void RichLabelNode::disableStroke(bool update) {
    _label->disableStroke(update);
    updateDelegateNodeContentSize();
}

void RichLabelNode::setDimensions(const engine::Size& dimensions) {
    _label->setDimensions(dimensions);
    updateDelegateNodeContentSize();
}

void RichLabelNode::setFontSize(float size) {
    _label->setFontSize(size);
    updateDelegateNodeContentSize();
}

void RichLabelNode::setFontName(const char* name) {
    _label->setFontName(name);
    updateDelegateNodeContentSize();
}

void RichLabelNode::onEnter() {
    // The parent is set before the label enters, so whatever the label does on entering can
    // already find this node above it.
    _label->setParent(this);
    _label->onEnter();
    ElfDelegateNode::onEnter();
}

void RichLabelNode::onExit() {
    _label->setParent(nullptr);
    _label->onExit();
    ElfDelegateNode::onExit();
}

} // namespace elf
