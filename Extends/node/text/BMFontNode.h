/*
 * Declares a node that holds a bitmap-font label and forwards text, font file and layout calls to
 * it, so the label can be used like other framework nodes.
 */
#pragma once
#include "Extends/node/ElfDelegateNode.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelProtocol.h"

namespace elf {

// A framework node showing a bitmap-font text; its size follows the text.
class BMFontNode : public ElfDelegateNode, public engine::LabelProtocol {
public:
    static BMFontNode* create();
    BMFontNode();
    bool init() override;

    engine::LabelBMFont* getLabel() const { return _label.get(); }
    void setString(const char* text) override;
    const char* getString() override { return _label->getString(); }
    void setFntFile(const char* path);
    const char* getFntFile() const { return _label->getFntFile(); }
    void setAlignment(int alignment);
    void setDesignedWidth(float width);
    void setLineBreakWithoutSpace(bool breakWithoutSpace);

protected:
    // Null until init succeeds, and the inline getters read through it unchecked; get nodes from
    // create, not from the bare constructor.
    engine::RefPtr<engine::LabelBMFont> _label;
};

} // namespace elf
