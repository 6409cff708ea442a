#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Ref;
class Scene;
class Sprite;
} // namespace engine

namespace elf {

class BarNode;
class ButtonNode;
class ElfEditBox;
class ElfNode;
class LayoutNode;
class ListNode;
class MapNode;
class ParticleNode;
class TabNode;
class TextNode;

// Static helpers scripts use on any node: child access by index, run-time
// class conversions, the user tag (low 17 bits of the engine tag; the bits
// above hold touch flags) and screen positions.
class NodeHelper {
public:
    static constexpr int kUserTagMask = 0x1FFFF;
    static constexpr int kTouchFlagMask = 0xE0000;
    static constexpr int kNotTouchableFlag = 0x20000;
    static constexpr int kTouchLockedFlag = 0x40000;
    static constexpr int kTouchableAnyWayFlag = 0x80000;

    // --- children by index (nothing happens when there is no such child)
    static engine::Node* getChildByIndex(engine::Node* node, int index);
    static void setChildVisible(engine::Node* node, int index, bool visible);
    static void setChildCenter(engine::Node* node, int index, float x, float y);
    static void setChildScale(engine::Node* node, int index, float sx, float sy);
    static void setChildRotate(engine::Node* node, int index, float degrees);
    static void setChildAnchor(engine::Node* node, int index, float x, float y);
    static void setChildSize(engine::Node* node, int index, float width, float height);
    static void setChildAlpha(engine::Node* node, int index, float alpha);
    static void setChildBlendFunc(engine::Node* node, int index, int src, int dst);
    static void setChildColor(engine::Node* node, int index, float r, float g, float b, float a);
    static void setChildResid(engine::Node* node, int index, const char* name);
    static void setChildText(engine::Node* node, int index, const char* text);

    // --- conversions: the argument as that class, or null
    static engine::Node* toCCNode(engine::Ref* object);
    static engine::Sprite* toCCSprite(engine::Node* node);
    static engine::Scene* toCCScene(engine::Node* node);
    static ElfNode* toElfNode(engine::Node* node);
    static MapNode* toMapNode(engine::Node* node);
    static ListNode* toListNode(engine::Node* node);
    static ButtonNode* toButtonNode(engine::Node* node);
    static ParticleNode* toParticleNode(engine::Node* node);
    static LayoutNode* toLayoutNode(engine::Node* node);
    static TabNode* toTabNode(engine::Node* node);
    static TextNode* toTextNode(engine::Node* node);
    static BarNode* toBarNode(engine::Node* node);
    static ElfEditBox* toInputTextNode(engine::Node* node);

    // --- tags
    static void setNodeTag(engine::Node* node, int tag);
    static int getNodeTag(engine::Node* node);
    static engine::Node* getChildByTag(engine::Node* node, int tag);

    // --- touch flags (nothing happens for a null node). A node takes touches
    // when it and every ancestor are visible and none of them is untouchable
    // or locked, unless it or a descendant on the path is touchable any way.
    static void setTouchable(engine::Node* node, bool touchable);
    static void setTouchLocked(engine::Node* node, bool locked);
    static bool getTouchLocked(engine::Node* node);
    static void setTouchableAnyWay(engine::Node* node, bool anyWay);
    static bool getTouchableAnyWay(engine::Node* node);
    static bool isRealTouchable(engine::Node* node);
    // Also inside the clip area of every clipping node on the path (world point).
    static bool isRealTouchable(engine::Node* node, float x, float y);

    // The node and every ancestor visible.
    static bool isRealeVisible(engine::Node* node);

    // --- screen positions (world space, framework positions from the parent's centre)
    static engine::Point getPositionInScreen(engine::Node* node);
    static void setPositionInScreen(engine::Node* node, const engine::Point& position);
    static engine::Point getPositionInScene(engine::Node* node);
    static bool isScreenPosInNode(engine::Node* node, float x, float y);
};

} // namespace elf
