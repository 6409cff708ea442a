/*
 * Wraps a bitmap-font label as the delegate node of a framework node. init creates the label and
 * has to succeed before the setters are used, because they reach it without a check. Text, font
 * file, width and line-break changes are passed to the label and then followed by
 * updateDelegateNodeContentSize, without which the node would keep its former size.
 */
#include "Extends/node/text/BMFontNode.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

BMFontNode* BMFontNode::create() {
    auto* node = new BMFontNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

BMFontNode::BMFontNode() = default;

bool BMFontNode::init() {
    if (!ElfDelegateNode::init()) return false;
    _label = LabelBMFont::create();
    if (!_label) return false;
    setDelegateNode(_label.get());
    return true;
}

void BMFontNode::setString(const char* text) {
    if (!text) {
        log("BMFontNode: ignoring a null string");
        return;
    }
    _label->setString(text);
    updateDelegateNodeContentSize();
}

void BMFontNode::setFntFile(const char* path) {
    if (!path) {
        log("BMFontNode: ignoring a null font file");
        return;
    }
    _label->setFntFile(path);
    updateDelegateNodeContentSize();
}

void BMFontNode::setAlignment(int alignment) {
    // 0 is left and 2 is right; 1 and every other value centre the text.
    _label->setAlignment(alignment == 0 ? TextHAlignment::LEFT
                         : alignment == 2 ? TextHAlignment::RIGHT
                                          : TextHAlignment::CENTER);
}

void BMFontNode::setDesignedWidth(float width) {
    _label->setWidth(width);
    updateDelegateNodeContentSize();
}

void BMFontNode::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _label->setLineBreakWithoutSpace(breakWithoutSpace);
    updateDelegateNodeContentSize();
}

} // namespace elf
