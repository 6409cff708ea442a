#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// A framework node that shows an engine node it holds (a label, a bitmap-font
// text, a nine-slice sprite) as if it were itself: the delegate is not a child;
// this node draws it in its own space (bottom-left corner at its own), sizes it
// and colours it. The node's own image is never drawn.
class ElfDelegateNode : public ElfNode {
public:
    // Not bound: scripts get delegate nodes through their subclasses.
    static ElfDelegateNode* create();
    ElfDelegateNode();
    ~ElfDelegateNode() override;

    // Retains node, releases the previous delegate and puts node at (0, 0) with
    // anchor (0, 0). A node that is this one or one of its ancestors would draw
    // itself forever: it is refused (logged) and the previous delegate stays.
    virtual void setDelegateNode(engine::Node* node);
    engine::Node* getDelegateNode() const { return _delegate.get(); }
    // Takes the delegate's size as this node's own, without resizing the delegate.
    virtual void updateDelegateNodeContentSize();

    void setResid(const char* resid) override;
    void setAnchorPoint(const engine::Point& anchor) override;
    void setContentSize(const engine::Size& size) override;
    const engine::Size& getContentSize() const override;
    void updateColor() override;
    void draw() override;

protected:
    // Whether node could not be drawn from this node's draw step without
    // drawing this node again (it is this node or an ancestor).
    bool wouldRecurse(engine::Node* node) const;
    bool storeDelegate(engine::Node* node);

    engine::RefPtr<engine::Node> _delegate;

private:
    bool _drawing = false; // guards delegate cycles made through other delegate nodes
};

} // namespace elf
