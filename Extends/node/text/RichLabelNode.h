/*
 * Offers a rich label's text, style and link settings on a node, so callers need not reach for the
 * label itself. Calls go to the single _label that init() creates, and the getters read back from
 * it, so no style value is stored twice. Setters defined in the .cpp also update the node's
 * content size after forwarding.
 */
#pragma once
#include "Extends/node/ElfDelegateNode.h"
#include "Extends/node/text/basic/rich/RichLabelTTF.h"
#include "engine/scene/LabelProtocol.h"

namespace elf {

// A framework node showing a rich label. While the node is in the running
// scene the label counts it as its parent and is in the scene too, so its link
// menu gets touches and hit tests see the node's transform.
class RichLabelNode : public ElfDelegateNode, public engine::LabelProtocol {
public:
    // Returns an autoreleased node, or null when init() fails. The caller has to retain it or add
    // it to a parent to keep it.
    static RichLabelNode* create();
    RichLabelNode();
    bool init() override;

    // A borrowed pointer: the node keeps its own reference, and the result is null before init()
    // has made the label.
    RichLabelTTF* getLabel() const { return _label.get(); }

    void setString(const char* text) override;
    const char* getString() override { return _label->getString(); }
    void setTextDefinition(const _FontDefinition* definition);
    _FontDefinition* getTextDefinition() const { return _label->getTextDefinition(); }
    void enableShadow(const engine::Size& offset, const engine::Color4F& color, float blur, bool update) {
        _label->enableShadow(offset, color, blur, update);
    }
    void disableShadow(bool update) { _label->disableShadow(update); }
    void enableStroke(const engine::Color4F& color, float size, bool update) {
        _label->enableStroke(color, size, update);
    }
    void disableStroke(bool update);
    void setFontFillColor(const engine::Color4F& color, bool update) { _label->setFontFillColor(color, update); }
    void setHorizontalAlignment(int alignment) { _label->setHorizontalAlignment(alignment); }
    int getHorizontalAlignment() const { return _label->getHorizontalAlignment(); }
    void setVerticalAlignment(int alignment) { _label->setVerticalAlignment(alignment); }
    int getVerticalAlignment() const { return _label->getVerticalAlignment(); }
    void setDimensions(const engine::Size& dimensions);
    engine::Size getDimensions() const { return _label->getDimensions(); }
    void setFontSize(float size);
    float getFontSize() const { return _label->getFontSize(); }
    void setFontName(const char* name);
    const char* getFontName() const { return _label->getFontName(); }
    using ElfDelegateNode::setColor;
    // This overload would hide the base's setColor forms if the using-declaration above did not
    // bring them in.
    void setColor(const engine::Color4B& start, const engine::Color4B& end, const engine::Point& vector) {
        _label->setColor(start, end, vector);
    }
    void setLinkTarget(int tag, engine::Action* action) { _label->setLinkTarget(tag, action); }
    void setLinkTargetForAll(ElfFuncInt* function) { _label->setLinkTargetForAll(function); }
    void setLinkPriority(int priority) { _label->setLinkPriority(priority); }

    void onEnter() override;
    void onExit() override;

protected:
    // Null until init() creates the label. The forwarding methods dereference it unchecked, so a
    // node built with new needs init() first.
    engine::RefPtr<RichLabelTTF> _label;
};

} // namespace elf
