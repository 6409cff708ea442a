/*
 * Keeps the objects built from one layout document so that code can fetch them by name and already
 * cast to their class. Objects and their type texts are stored apart, both under the object's
 * name, while the root object and its type have fields of their own. A lookup tries this set first
 * and then the fallback sets, so an object filed here hides one of the same name in a fallback.
 * The typed getters add a class check to that lookup. Sets are reference counted through
 * engine::Ref, and put and getObject are virtual, so a derived set can change how names are stored
 * or found.
 */
#pragma once
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include <map>
#include <string>

namespace engine {
// Declarations are enough here because the getters only return pointers. Code that calls a method
// on a result, or passes it on as a base class, must include that class's own header.
class Node;
class Scene;
class Sprite;
} // namespace engine

namespace elf {

class AddColorNode;
class AnimateNode;
class BarNode;
class BMFontNode;
class ButtonNode;
class CheckBoxNode;
class CircleNode;
class ClickNode;
class ClipNode;
class ColorClickNode;
class CoverFlowNode;
class Elf3DLayer;
class Elf3DNode;
class ElfAction;
class ElfEditBox;
class ElfGrayNode;
class ElfLayer;
class ElfMotionKeyNode;
class ElfMotionNode;
class ElfNode;
class ElfRenderTexture;
class ElfScene;
class FitAllNode;
class FitPositionNode;
class FitScaleNode;
class FitSizeNode;
class FlashMainNode;
class FollowNode;
class HFNode;
class HoldAndFollowNode;
class HoldNode;
class Joint9Node;
class JointAnimateNode;
class LabelNode;
class Layout2DNode;
class LayoutNode;
class LinearLayoutNode;
class ListNode;
class LuaTouchNode;
class MapNode;
class MultiSimpleAnimateNode;
class NoticeLabelNode;
class ParticleNode;
class ProgressNode;
class PullDownNode;
class PuppyNode;
class RectangleNode;
class RichLabelNode;
class Scale9Node;
class ShieldNode;
class SimpleAnimateNode;
class StencilBeginNode;
class StencilEndNode;
class STNode;
class SwipNode;
class TabNode;
class TextNode;
class TimeNode;
class TrainNode;

// Typed lookups by name (get<Name>) and of the root object (getRoot<Name>):
// the object when it is of that class or derived from it, else null.
#define ELF_NODESET_GETTERS(Name, Type) \
    Type* get##Name(const char* name);   \
    Type* getRoot##Name();

// What one layout document built: its named objects by full name, their
// element names, the root object and the sets to fall back on for names this
// one lacks.
class NodeSet : public engine::Ref {
public:
    // The constructor is public as well, so a set can also be made directly or as the base of a
    // derived set.
    static NodeSet* create();
    NodeSet();
    ~NodeSet() override;

    // Replaces (and releases) an object already filed under the name.
    virtual void put(const char* name, engine::Ref* object);
    // This set's object, else the first fallback set's answer, in order.
    virtual engine::Ref* getObject(const char* name);

    // The order of the list matters: when two fallback sets hold the same name, the one earlier in
    // the list answers.
    void addOtherNodeSet(NodeSet* set);
    void removeOtherNodeSet(NodeSet* set);
    void clearOtherNodeSets();
    // Hands out the list itself and not a copy, so a change made through this pointer changes
    // where later lookups go.
    engine::Array* getOtherNodeSets() const { return _otherNodeSets.get(); }

    // Types live in a map of their own that copies both texts, so the caller's strings need not
    // outlive the call.
    void putType(const char* name, const char* type);
    // The empty text for a name never typed.
    const char* getType(const char* name);
    // Names in this set's own dictionary (fallbacks not included).
    engine::Array* getKeys();

    // Stores the bare pointer without taking a reference or releasing the former root. The object
    // must therefore live as long as the root getters are used; null clears the root.
    void setRootObject(engine::Ref* object) { _rootObject = object; }
    engine::Ref* getRootObject() const { return _rootObject; }
    void setRootObjectType(const char* type);
    // Null means that no root type is set, unlike getType, which answers a missing name with the
    // empty text. The pointer refers to the set's own string and goes stale when that string
    // changes or the set is destroyed.
    const char* getRootType() const { return _hasRootType ? _rootType.c_str() : nullptr; }

    // A null result from a typed getter has two possible causes: the name is unknown, or its
    // object is of another class. getObject tells the two apart.
    engine::Node* getCCNode(const char* name);
    engine::Node* getRootCCNode();
    engine::Sprite* getCCSprite(const char* name);
    engine::Sprite* getRootCCSprite();
    engine::Scene* getCCScene(const char* name);
    engine::Scene* getRootCCScene();

    // Each line declares a pair: the InputTextNode line gives getInputTextNode(name) and
    // getRootInputTextNode(), both returning ElfEditBox*. The first argument shapes the method
    // name and the second the return type; they differ for InputTextNode, MultiAnimateNode,
    // RenderNode, MapContainerNode and ListContainerNode.
    ELF_NODESET_GETTERS(ElfAction, ElfAction)
    ELF_NODESET_GETTERS(ElfScene, ElfScene)
    ELF_NODESET_GETTERS(ElfLayer, ElfLayer)
    ELF_NODESET_GETTERS(ElfNode, ElfNode)
    ELF_NODESET_GETTERS(MapNode, MapNode)
    ELF_NODESET_GETTERS(TextNode, TextNode)
    ELF_NODESET_GETTERS(ListNode, ListNode)
    ELF_NODESET_GETTERS(ButtonNode, ButtonNode)
    ELF_NODESET_GETTERS(LayoutNode, LayoutNode)
    ELF_NODESET_GETTERS(TabNode, TabNode)
    ELF_NODESET_GETTERS(ParticleNode, ParticleNode)
    ELF_NODESET_GETTERS(BarNode, BarNode)
    ELF_NODESET_GETTERS(InputTextNode, ElfEditBox)
    ELF_NODESET_GETTERS(SwipNode, SwipNode)
    ELF_NODESET_GETTERS(CircleNode, CircleNode)
    ELF_NODESET_GETTERS(TimeNode, TimeNode)
    ELF_NODESET_GETTERS(FollowNode, FollowNode)
    ELF_NODESET_GETTERS(HoldAndFollowNode, HoldAndFollowNode)
    ELF_NODESET_GETTERS(HoldNode, HoldNode)
    ELF_NODESET_GETTERS(ShieldNode, ShieldNode)
    ELF_NODESET_GETTERS(LinearLayoutNode, LinearLayoutNode)
    ELF_NODESET_GETTERS(ClickNode, ClickNode)
    ELF_NODESET_GETTERS(ProgressNode, ProgressNode)
    ELF_NODESET_GETTERS(AnimateNode, AnimateNode)
    ELF_NODESET_GETTERS(SimpleAnimateNode, SimpleAnimateNode)
    ELF_NODESET_GETTERS(RectangleNode, RectangleNode)
    ELF_NODESET_GETTERS(MultiAnimateNode, MultiSimpleAnimateNode)
    ELF_NODESET_GETTERS(PuppyNode, PuppyNode)
    ELF_NODESET_GETTERS(RenderNode, ElfRenderTexture)
    ELF_NODESET_GETTERS(MapContainerNode, ElfNode)
    ELF_NODESET_GETTERS(ListContainerNode, LinearLayoutNode)
    ELF_NODESET_GETTERS(Elf3DLayer, Elf3DLayer)
    ELF_NODESET_GETTERS(Elf3DNode, Elf3DNode)
    ELF_NODESET_GETTERS(CoverFlowNode, CoverFlowNode)
    ELF_NODESET_GETTERS(HFNode, HFNode)
    ELF_NODESET_GETTERS(STNode, STNode)
    ELF_NODESET_GETTERS(NoticeLabelNode, NoticeLabelNode)
    ELF_NODESET_GETTERS(PullDownNode, PullDownNode)
    ELF_NODESET_GETTERS(ElfMotionNode, ElfMotionNode)
    ELF_NODESET_GETTERS(ElfMotionKeyNode, ElfMotionKeyNode)
    ELF_NODESET_GETTERS(FlashMainNode, FlashMainNode)
    ELF_NODESET_GETTERS(ClipNode, ClipNode)
    ELF_NODESET_GETTERS(Layout2DNode, Layout2DNode)
    ELF_NODESET_GETTERS(ElfGrayNode, ElfGrayNode)
    ELF_NODESET_GETTERS(StencilBeginNode, StencilBeginNode)
    ELF_NODESET_GETTERS(StencilEndNode, StencilEndNode)
    ELF_NODESET_GETTERS(LuaTouchNode, LuaTouchNode)
    ELF_NODESET_GETTERS(CheckBoxNode, CheckBoxNode)
    ELF_NODESET_GETTERS(LabelNode, LabelNode)
    ELF_NODESET_GETTERS(RichLabelNode, RichLabelNode)
    ELF_NODESET_GETTERS(FitPositionNode, FitPositionNode)
    ELF_NODESET_GETTERS(FitScaleNode, FitScaleNode)
    ELF_NODESET_GETTERS(FitSizeNode, FitSizeNode)
    ELF_NODESET_GETTERS(FitAllNode, FitAllNode)
    ELF_NODESET_GETTERS(ColorClickNode, ColorClickNode)
    ELF_NODESET_GETTERS(Joint9Node, Joint9Node)
    ELF_NODESET_GETTERS(TrainNode, TrainNode)
    ELF_NODESET_GETTERS(JointAnimateNode, JointAnimateNode)
    ELF_NODESET_GETTERS(BMFontNode, BMFontNode)
    ELF_NODESET_GETTERS(Scale9Node, Scale9Node)
    AddColorNode* getAddColorNode(const char* name);
    // Scripts call the root form by this name.
    AddColorNode* getRootgetAddColorNode();

private:
    engine::RefPtr<engine::Dictionary> _objects;
    engine::Ref* _rootObject = nullptr; // not retained: the built tree or the caller keeps it
    engine::RefPtr<engine::Array> _otherNodeSets;
    std::map<std::string, std::string> _types;
    // Kept beside the string so that a root type set to the empty text still differs from one that
    // was never set.
    bool _hasRootType = false;
    std::string _rootType;
    // If A falls back on B and B on A, a name that neither holds would otherwise send the lookup
    // round between them without end.
    bool _searching = false; // guards fallback cycles
};

#undef ELF_NODESET_GETTERS

} // namespace elf
