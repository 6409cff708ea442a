#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

class BatchDrawer;

// A framed picture assembled from nine separate pictures of one texture:
// corners keep their size, edges stretch along one axis, the centre along
// both. The parts hang on a root that is never a child and are drawn in one
// batch, in this node's space from its bottom-left corner.
class Joint9Node : public ElfNode {
public:
    enum Part { kLT, kMT, kRT, kLM, kMM, kRM, kLB, kMB, kRB, kPartCount };

    static Joint9Node* create();
    Joint9Node();
    ~Joint9Node() override;
    bool init() override;

    void setLTResid(const char* resid) { setPartResid(kLT, resid); }
    void setMTResid(const char* resid) { setPartResid(kMT, resid); }
    void setRTResid(const char* resid) { setPartResid(kRT, resid); }
    void setLMResid(const char* resid) { setPartResid(kLM, resid); }
    void setMMResid(const char* resid) { setPartResid(kMM, resid); }
    void setRMResid(const char* resid) { setPartResid(kRM, resid); }
    void setLBResid(const char* resid) { setPartResid(kLB, resid); }
    void setMBResid(const char* resid) { setPartResid(kMB, resid); }
    void setRBResid(const char* resid) { setPartResid(kRB, resid); }
    const char* getLTResid() { return getPartResid(kLT); }
    const char* getMTResid() { return getPartResid(kMT); }
    const char* getRTResid() { return getPartResid(kRT); }
    const char* getLMResid() { return getPartResid(kLM); }
    const char* getMMResid() { return getPartResid(kMM); }
    const char* getRMResid() { return getPartResid(kRM); }
    const char* getLBResid() { return getPartResid(kLB); }
    const char* getMBResid() { return getPartResid(kMB); }
    const char* getRBResid() { return getPartResid(kRB); }

    // A new picture neither re-places the parts nor re-binds the batch.
    void setPartResid(Part part, const char* resid);
    const char* getPartResid(Part part);
    ElfNode* getPart(Part part) const { return part >= 0 && part < kPartCount ? _parts[part] : nullptr; }
    ElfNode* getBatchRoot() const { return _batchRoot.get(); }
    BatchDrawer* getBatchDrawer() const { return _drawer.get(); }

    // Binds the parts for drawing. Parts whose pictures are still loading are
    // bound again, and re-placed, once they all have them.
    bool bindBatchDraw();
    void updateNodeArray();

    void setContentSize(const engine::Size& size) override;
    void update(float dt) override;
    void draw() override;
    void updateColor() override;

protected:
    void updateNodeX(float width, ElfNode* left, ElfNode* middle, ElfNode* right);
    void updateNodeY(float height, ElfNode* top, ElfNode* middle, ElfNode* bottom);
    bool partsLoading() const;

    ElfNode* _parts[kPartCount] = {}; // children of the batch root
    engine::RefPtr<ElfNode> _batchRoot;
    engine::RefPtr<BatchDrawer> _drawer;
    bool _bindPending = false;
};

} // namespace elf
