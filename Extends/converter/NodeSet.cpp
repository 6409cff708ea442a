/*
 * Keeps objects by name, with an optional type string for a name, and hands them out through
 * getters that check the class at run time. A lookup tries the set's own dictionary and then the
 * sets linked to it, and a flag stops the search from running in circles when sets link to each
 * other. Most typed getters come from one macro, in pairs: one goes by name through getObject, the
 * other looks at the root object. Objects and types sit in separate tables, so a caller that wants
 * both filed must call both put and putType.
 */
#include "Extends/converter/NodeSet.h"
#include "Extends/node/PullDownNode.h"
#include "Extends/node/CoverFlowNode.h"
#include "Extends/node/HFNode.h"
#include "Extends/node/STNode.h"
#include "Extends/node/TabNode.h"
#include "Extends/node/LuaTouchNode.h"
#include "Extends/node/CircleNode.h"
#include "Extends/node/RectangleNode.h"
#include "Extends/node/render/ElfRenderTexture.h"
#include "Extends/node/animate/FlashMainNode.h"
#include "Extends/node/animate/PuppyNode.h"
#include "Extends/node/particle/ParticleNode.h"
#include "Extends/node/AddColorNode.h"
#include "Extends/node/progress/ProgressNode.h"
#include "Extends/node/MapNode.h"
#include "Extends/node/ListNode.h"
#include "Extends/node/BarNode.h"
#include "Extends/action/ElfAction.h"
#include "Extends/node/CheckBoxNode.h"
#include "Extends/node/ClipNode.h"
#include "Extends/node/ColorClickNode.h"
#include "Extends/node/Elf3DLayer.h"
#include "Extends/node/ElfGrayNode.h"
#include "Extends/node/HoldAndFollowNode.h"
#include "Extends/node/SwipNode.h"
#include "Extends/node/TrainNode.h"
#include "Extends/node/StencilBeginNode.h"
#include "Extends/node/Scale9Node.h"
#include "Extends/node/Joint9Node.h"
#include "Extends/node/HoldNode.h"
#include "Extends/node/animate/AnimateNode.h"
#include "Extends/node/animate/ElfMotionKeyNode.h"
#include "Extends/node/animate/ElfMotionNode.h"
#include "Extends/node/animate/JointAnimateNode.h"
#include "Extends/node/animate/MultiSimpleAnimateNode.h"
#include "Extends/node/animate/SimpleAnimateNode.h"
#include "Extends/node/LayoutNode.h"
#include "Extends/node/Layout2DNode.h"
#include "Extends/node/FitSizeNode.h"
#include "Extends/node/FitScaleNode.h"
#include "Extends/node/FitPositionNode.h"
#include "Extends/node/FitAllNode.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfNode.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/LinearLayoutNode.h"
#include "Extends/node/ShieldNode.h"
#include "Extends/node/text/BMFontNode.h"
#include "Extends/node/text/LabelNode.h"
#include "Extends/node/text/RichLabelNode.h"
#include "Extends/node/text/TextNode.h"
#include "Extends/node/text/TimeNode.h"
#include "Extends/node/text/ElfEditBox.h"
#include "Extends/node/text/NoticeLabelNode.h"
#include "engine/base/String.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace elf {

// The set is returned autoreleased, so a caller that keeps it has to retain it.
NodeSet* NodeSet::create() { return autoreleased(new NodeSet()); }

// Both containers are created autoreleased, so the members must hold references of their own.
NodeSet::NodeSet() : _objects(autoreleased(new Dictionary())), _otherNodeSets(autoreleased(new Array())) {}

NodeSet::~NodeSet() = default;

// A null object removes the entry, so put is also the way to drop a name. A type stored for that
// name by putType is not touched.
void NodeSet::put(const char* name, Ref* object) {
    if (!name) return;
    if (object)
        _objects->setObject(object, name);
    else
        _objects->removeObjectForKey(name);
}

// The set's own entry wins over those of linked sets. Links are followed depth first, as a linked
// set runs this same method on its own links, and the first hit ends the loop.
Ref* NodeSet::getObject(const char* name) {
    if (!name) return nullptr;
    if (Ref* own = _objects->objectForKey(name)) return own;
    // Sets may fall back on each other; a set already being searched has nothing new to offer.
    if (_searching) return nullptr;
    // If A and B link to each other, a miss in A asks B, B asks A again, and A finds the flag set
    // and returns null instead of starting over.
    _searching = true;
    // Holds this set, as others below holds the list of links, so neither can be freed while the
    // loop still uses it.
    RefPtr<NodeSet> keep(this);
    Ref* found = nullptr;
    RefPtr<Array> others = _otherNodeSets;
    for (unsigned int i = 0; !found && i < others->count(); ++i)
        found = static_cast<NodeSet*>(others->objectAtIndex(i))->getObject(name);
    // This must run after a hit as well as a miss; left set, the flag would hide the linked sets
    // from later lookups.
    _searching = false;
    return found;
}

// getObject casts the items statically, so nothing but a NodeSet may go into this array. Linking a
// set to itself costs one extra lookup, because the search flag ends the inner call.
void NodeSet::addOtherNodeSet(NodeSet* set) {
    if (set) _otherNodeSets->addObject(set);
}

void NodeSet::removeOtherNodeSet(NodeSet* set) {
    if (set) _otherNodeSets->removeObject(set);
}

void NodeSet::clearOtherNodeSets() { _otherNodeSets->removeAllObjects(); }

// A null type is stored as an empty string, since a std::string cannot be made from null.
void NodeSet::putType(const char* name, const char* type) {
    if (name) _types[name] = type ? type : "";
}

// The result is not null: an unknown name gives an empty string, and the index operator adds an
// entry for it, so even a lookup can grow the table. The pointer belongs to the stored string, and
// a later putType for the same name can make it stale.
const char* NodeSet::getType(const char* name) {
    return _types[name ? name : ""].c_str();
}

// Lists the names in this set's own dictionary and leaves out those of linked sets. The array is
// built anew for the call, so changing it does not affect the set.
Array* NodeSet::getKeys() {
    Array* keys = autoreleased(new Array());
    for (const auto& entry : _objects->entries()) keys->addObject(String::create(entry.key));
    return keys;
}

// _hasRootType tells a null type from an empty one, as both leave _rootType empty.
void NodeSet::setRootObjectType(const char* type) {
    _hasRootType = type != nullptr;
    _rootType = type ? type : "";
}

// Every getter checks the run-time class.
#define ELF_CHECKED(Name, Type)                                                          \
    Type* NodeSet::get##Name(const char* name) { return dynamic_cast<Type*>(getObject(name)); } \
    Type* NodeSet::getRoot##Name() { return dynamic_cast<Type*>(_rootObject); }

// Each line defines two methods: ELF_CHECKED(CCNode, Node) gives getCCNode(name) and
// getRootCCNode(). Both return null if the object is missing or of another class. The first
// argument is just the method suffix and may differ from the class: getInputTextNode returns an
// ElfEditBox, and getMapContainerNode an ElfNode. An object of a derived class also passes the
// getter of its base.
ELF_CHECKED(CCNode, Node)
ELF_CHECKED(CCSprite, Sprite)
ELF_CHECKED(CCScene, Scene)
ELF_CHECKED(ElfScene, ElfScene)
ELF_CHECKED(ElfLayer, ElfLayer)
ELF_CHECKED(ElfNode, ElfNode)
ELF_CHECKED(MapContainerNode, ElfNode)

ELF_CHECKED(ElfAction, ElfAction)
ELF_CHECKED(MapNode, MapNode)
ELF_CHECKED(TextNode, TextNode)
ELF_CHECKED(ListNode, ListNode)
ELF_CHECKED(ButtonNode, ButtonNode)
ELF_CHECKED(LayoutNode, LayoutNode)
ELF_CHECKED(TabNode, TabNode)
ELF_CHECKED(ParticleNode, ParticleNode)
ELF_CHECKED(BarNode, BarNode)
ELF_CHECKED(InputTextNode, ElfEditBox)
ELF_CHECKED(SwipNode, SwipNode)
ELF_CHECKED(CircleNode, CircleNode)
ELF_CHECKED(TimeNode, TimeNode)
ELF_CHECKED(FollowNode, FollowNode)
ELF_CHECKED(HoldAndFollowNode, HoldAndFollowNode)
ELF_CHECKED(HoldNode, HoldNode)
ELF_CHECKED(ShieldNode, ShieldNode)
ELF_CHECKED(LinearLayoutNode, LinearLayoutNode)
ELF_CHECKED(ClickNode, ClickNode)
ELF_CHECKED(ProgressNode, ProgressNode)
ELF_CHECKED(AnimateNode, AnimateNode)
ELF_CHECKED(SimpleAnimateNode, SimpleAnimateNode)
ELF_CHECKED(RectangleNode, RectangleNode)
ELF_CHECKED(MultiAnimateNode, MultiSimpleAnimateNode)
ELF_CHECKED(PuppyNode, PuppyNode)
ELF_CHECKED(RenderNode, ElfRenderTexture)
ELF_CHECKED(ListContainerNode, LinearLayoutNode)
ELF_CHECKED(Elf3DLayer, Elf3DLayer)
ELF_CHECKED(Elf3DNode, Elf3DNode)
ELF_CHECKED(CoverFlowNode, CoverFlowNode)
ELF_CHECKED(HFNode, HFNode)
ELF_CHECKED(STNode, STNode)
ELF_CHECKED(NoticeLabelNode, NoticeLabelNode)
ELF_CHECKED(PullDownNode, PullDownNode)
ELF_CHECKED(ElfMotionNode, ElfMotionNode)
ELF_CHECKED(ElfMotionKeyNode, ElfMotionKeyNode)
ELF_CHECKED(FlashMainNode, FlashMainNode)
ELF_CHECKED(ClipNode, ClipNode)
ELF_CHECKED(Layout2DNode, Layout2DNode)
ELF_CHECKED(ElfGrayNode, ElfGrayNode)
ELF_CHECKED(StencilBeginNode, StencilBeginNode)
ELF_CHECKED(StencilEndNode, StencilEndNode)
ELF_CHECKED(LuaTouchNode, LuaTouchNode)
ELF_CHECKED(CheckBoxNode, CheckBoxNode)
ELF_CHECKED(LabelNode, LabelNode)
ELF_CHECKED(RichLabelNode, RichLabelNode)
ELF_CHECKED(FitPositionNode, FitPositionNode)
ELF_CHECKED(FitScaleNode, FitScaleNode)
ELF_CHECKED(FitSizeNode, FitSizeNode)
ELF_CHECKED(FitAllNode, FitAllNode)
ELF_CHECKED(ColorClickNode, ColorClickNode)
ELF_CHECKED(Joint9Node, Joint9Node)
ELF_CHECKED(TrainNode, TrainNode)
ELF_CHECKED(JointAnimateNode, JointAnimateNode)
ELF_CHECKED(BMFontNode, BMFontNode)
ELF_CHECKED(Scale9Node, Scale9Node)

AddColorNode* NodeSet::getAddColorNode(const char* name) { return dynamic_cast<AddColorNode*>(getObject(name)); }
// This pair is written out because the macro would name the root getter getRootAddColorNode, not
// getRootgetAddColorNode.
AddColorNode* NodeSet::getRootgetAddColorNode() { return dynamic_cast<AddColorNode*>(_rootObject); }

#undef ELF_CHECKED

} // namespace elf
