#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

class HFNode;

// A seat pieces are dropped into. stateType 1 = free, 0 = occupied.
class STNode : public ElfNode {
public:
    static STNode* create();
    ~STNode() override;

    void setIsLocked(bool locked) { _isLocked = locked; }
    bool getIsLocked() const { return _isLocked; }
    int getStateType() const { return _stateType; }
    void setStateType(int type) { _stateType = type; }
    // The occupant, held without a reference (the piece clears it when it goes).
    void setHFNode(HFNode* piece);
    HFNode* getHFNode() const { return _occupant; }
    // Sends the occupant off to look for another seat by its going type.
    void setPopHFNode();

private:
    bool _isLocked = false;
    int _stateType = 1;
    HFNode* _occupant = nullptr;
};

} // namespace elf
