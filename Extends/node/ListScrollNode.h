#pragma once
#include "Extends/node/BarNode.h"

namespace elf {

class ListNode;

// The position bar of a list: a bar between two points whose length and place
// show the list's window over its content. Drawn inside a clipping list, it
// steps out of the list's scissor so the list does not cut it.
class ListScrollNode : public BarNode {
public:
    static ListScrollNode* create();

    void setFirstPoint(float x, float y) { _firstPoint = engine::Point(x, y); }
    engine::Point getFirstPoint() const { return _firstPoint; }
    void setLastPoint(float x, float y) { _lastPoint = engine::Point(x, y); }
    engine::Point getLastPoint() const { return _lastPoint; }
    // Not retained: the list holds the bar and clears this when it lets go.
    void setListNode(ListNode* list) { _listNode = list; }
    ListNode* getListNode() const { return _listNode; }

    void visit() override;

protected:
    engine::Point _firstPoint, _lastPoint;
    ListNode* _listNode = nullptr;
};

} // namespace elf
