/*
 * Declares a label node that keeps no text settings of its own: getters read them from the label
 * held in _label, and setters forward to it. The setters defined inline only forward, while those
 * in the source file also refresh the node's size.
 */
#pragma once
#include "Extends/node/ElfDelegateNode.h"
#include "Extends/node/text/basic/pool/PoolLabelTTF.h"
#include "engine/scene/LabelProtocol.h"

namespace elf {

// A framework node showing a pool label; calls that can change the label's
// size are followed by taking its size as the node's own.
class LabelNode : public ElfDelegateNode, public engine::LabelProtocol {
public:
    static LabelNode* create();
    // Leaves _label null, so a node built directly needs init before its text calls; create does
    // both.
    LabelNode();
    bool init() override;

    virtual std::string description();
    // Changing the returned label directly bypasses the size refresh done by this class's setters.
    // The result is null before init.
    PoolLabelTTF* getLabel() const { return _label.get(); }

    void setString(const char* text) override;
    const char* getString() override { return _label->getString(); }
    void setFontName(const char* name);
    const char* getFontName() const { return _label->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return _label->getFontSize(); }
    void setDimensions(const engine::Size& dimensions);
    engine::Size getDimensions() const { return _label->getDimensions(); }
    void setHorizontalAlignment(int alignment) { _label->setHorizontalAlignment(alignment); }
    int getHorizontalAlignment() const { return _label->getHorizontalAlignment(); }
    void setVerticalAlignment(int alignment) { _label->setVerticalAlignment(alignment); }
    int getVerticalAlignment() const { return _label->getVerticalAlignment(); }
    void enableShadow(const engine::Size& offset, const engine::Color4F& color, float blur, bool update) {
        _label->enableShadow(offset, color, blur, update);
    }
    void disableShadow(bool update);
    void enableStroke(const engine::Color4F& color, float size, bool update) {
        _label->enableStroke(color, size, update);
    }
    void disableStroke(bool update);
    void setFontFillColor(const engine::Color4F& color, bool update) { _label->setFontFillColor(color, update); }
    void setTextDefinition(const _FontDefinition& definition);
    _FontDefinition getTextDefinition() const { return _label->getTextDefinition(); }

protected:
    // Assigned by init; the counted reference keeps the label alive while this node holds it.
    engine::RefPtr<PoolLabelTTF> _label;
};

} // namespace elf
