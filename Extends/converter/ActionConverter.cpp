/*
 * Turns action elements into engine actions. Each element first gets an empty CCActionData. Once
 * its children are complete, onAllChildsCreated hands their array to createAction and stores the
 * resulting action in the element's own data, where the parent element finds it in turn.
 * Construction therefore runs from the leaves up, and a composite kind can only wrap what its
 * children already hold. Named root actions are also put in the node set, wrapped in an ElfAction.
 */
#include "Extends/converter/ActionConverter.h"
#include "Extends/action/Action3DBy.h"
#include "Extends/action/Action3DTo.h"
#include "Extends/action/CCActionData.h"
#include "Extends/action/ElfAction.h"
#include "Extends/action/ElfInterAction.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLFactory.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMotion.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <tinyxml.h>
#include <type_traits>
#include <vector>

using namespace engine;

namespace elf {

namespace {

// Every kind, in the order a kind is matched.
const char* const kKinds[] = {
    "Blink", "DelayTime", "FadeIn", "FadeOut", "FadeTo", "JumpBy", "JumpTo", "MoveBy", "MoveTo", "Repeat",
    "ReverseTime", "RotateBy", "RotateTo", "ScaleBy", "ScaleTo", "Sequence", "Spawn", "TintBy", "TintTo",
    "RepeatForever", "Speed", "EaseBackIn", "EaseBackInOut", "EaseBackOut", "EaseBounce", "EaseBounceIn",
    "EaseBounceInOut", "EaseBounceOut", "EaseElasticIn", "EaseElasticInOut", "EaseElasticOut", "EaseExponentialIn",
    "EaseExponentialInOut", "EaseExponentialOut", "EaseIn", "EaseInOut", "EaseOut", "EaseSineIn", "EaseSineInOut",
    "EaseSineOut", "Hide", "Place", "Show", "ToggleVisibility", "ElfInterAction", "Action3DBy", "Action3DTo",
};

// Typed reads: a missing attribute, or one that is not a (finite) number, is 0.
float readFloat(const TiXmlElement* e, const char* name) {
    float v = 0;
    // A successful parse can still give infinity or NaN, which would spread through durations and
    // positions, so both are turned into 0 as well.
    if (e->QueryFloatAttribute(name, &v) != TIXML_SUCCESS || !std::isfinite(v)) return 0;
    return v;
}

int readInt(const TiXmlElement* e, const char* name) {
    int v = 0;
    if (e->QueryIntAttribute(name, &v) != TIXML_SUCCESS) return 0;
    return v;
}

// Counts (blinks, repeats, jumps) are unsigned: a negative one is 0, not four
// billion.
unsigned int readCount(const TiXmlElement* e, const char* kind, const char* name) {
    int v = readInt(e, name);
    if (v < 0) {
        log("%s: %s %d is negative; 0 is used", kind, name, v);
        return 0;
    }
    // v is 0 or more here, so the cast keeps its value.
    return static_cast<unsigned int>(v);
}

// "x,y,z"; a missing attribute is (0, 0, 0).
Vertex3F readVec3(const TiXmlElement* e, const char* kind, const char* name, float scale) {
    // v is returned for missing and malformed text alike, so this relies on a default Vertex3F
    // being (0, 0, 0).
    Vertex3F v;
    const char* text = e->Attribute(name);
    if (!text) return v;
    float x = 0, y = 0, z = 0;
    // All three numbers must parse: "1,2" gives two matches and is rejected whole, not kept as (1,
    // 2, 0). sscanf skips spaces before a number and ignores text after the third, so "1, 2, 3" is
    // accepted.
    if (std::sscanf(text, "%f,%f,%f", &x, &y, &z) != 3 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        log("%s: %s \"%s\" is not x,y,z; (0, 0, 0) is used", kind, name, text);
        return v;
    }
    // With scale 2, "1,2,3" becomes (2, 4, 6). Callers pass 1 for values that are not lengths.
    return Vertex3F{x * scale, y * scale, z * scale};
}

// alpha · 255 truncated toward zero, then its low 8 bits.
uint8_t opacityOf(float alpha) {
    // 0.5 gives 127.5 and so 127, and 1 gives 255. Values outside 0..1 wrap instead of clamping: 2
    // gives 510 and so 254, and -0.5 gives -127 and so 129.
    double v = std::trunc(static_cast<double>(alpha) * 255.0);
    // The cast to int64_t is undefined for values that do not fit, and the limit lies just below
    // the largest int64_t. Writing the test as a negated "less than" also catches NaN, for which
    // each comparison is false.
    if (!(std::fabs(v) < 9.0e18)) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF);
}

} // namespace

// Exact, case-sensitive search; null is no kind. The table and the chain of tests in createAction
// must be kept in step: a name added only to the table would be reported as known and still build
// nothing.
bool ActionConverter::isKind(const char* kind) {
    if (kind)
        for (const char* k : kKinds)
            if (std::strcmp(k, kind) == 0) return true;
    return false;
}

// The data starts without an action because the child actions do not exist yet; onAllChildsCreated
// fills it.
Ref* ActionConverter::elementToData(TiXmlElement*, Ref*, NodeSet*) { return CCActionData::create(); }

const char* ActionConverter::toLabel() { return "CCActionData"; }

// Children are not attached one by one: onAllChildsCreated receives them together, which Sequence
// and Spawn need to be built in one go.
void ActionConverter::onChildCreated(TiXmlElement*, Ref*, TiXmlElement*, Ref*, NodeSet*) {}

void ActionConverter::traversAgain(TiXmlElement*, NodeSet*) {}

void ActionConverter::onAllChildsCreated(TiXmlElement* element, Ref* object, Array* childObjects, NodeSet* nodeSet) {
    auto* data = dynamic_cast<CCActionData*>(object);
    if (!element || !data) return;
    Action* action = createAction(element, childObjects);
    // A null result is stored too. The parent element then skips this data when it collects its
    // child actions, so one unknown kind does not stop its siblings.
    data->setAction(action);
    if (!action) return;
    const char* isRoot = element->Attribute("IsRoot");
    const char* name = element->Attribute("name");
    // Only the exact text "true" marks a root; "True" or "1" does not. Without a node set or a
    // non-empty name the action is still stored in its data, but not filed.
    if (nodeSet && isRoot && std::strcmp(isRoot, "true") == 0 && name && *name)
        nodeSet->put(name, ElfAction::create(action));
}

// Gathers the usable child actions once, then walks a chain of kind tests in which the first match
// returns. Numeric attributes go through the read helpers, so a missing one counts as 0 and does
// not stop the build.
Action* ActionConverter::createAction(TiXmlElement* element, Array* childObjects) {
    const char* kindText = element ? element->Attribute("mActoinClass") : nullptr;
    if (!kindText) return nullptr;
    const std::string kind = kindText;
    const TiXmlElement* e = element;
    const float scale = XMLFactory::getConvertScaleFactor();

    std::vector<Action*> children;
    if (childObjects)
        for (auto& c : *childObjects) {
            // The first empty slot ends the walk; entries after it are not looked at.
            if (!c) break;
            // Children that are not action data, or whose own action was not built, are dropped
            // here. A Sequence with three children, one of them of an unknown kind, is built from
            // the other two.
            if (auto* d = dynamic_cast<CCActionData*>(c.get()))
                if (d->getAction()) children.push_back(d->getAction());
        }

    // The first child action as the kind needs it, or null with a log line.
    auto firstChild = [&](auto* typed) -> decltype(typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        // The list holds only children that have an action, so this also covers an element whose
        // children all failed to build.
        if (children.empty()) {
            log("%s must have more than 0 child-actions!", kind.c_str());
            return nullptr;
        }
        // Only the front child is tried: a later child of the right type does not replace it, and
        // further children are ignored without a message.
        T* a = dynamic_cast<T*>(children.front());
        if (!a) log("%s: its first child action is not a timed action; nothing is built", kind.c_str());
        return a;
    };
    // The null pointers only carry the wanted type into the generic lambda and are never
    // dereferenced. Repeat and ReverseTime accept a FiniteTimeAction, while RepeatForever, Speed,
    // the eases and ElfInterAction need an ActionInterval.
    auto finite = [&]() { return firstChild(static_cast<FiniteTimeAction*>(nullptr)); };
    auto interval = [&]() { return firstChild(static_cast<ActionInterval*>(nullptr)); };
    // All children as finite-time actions; children of another sort are left out.
    auto allFinite = [&](std::vector<FiniteTimeAction*>& list) {
        // Keeps the children's order, which is the playing order for a Sequence.
        for (Action* a : children)
            if (auto* f = dynamic_cast<FiniteTimeAction*>(a)) list.push_back(f);
            else log("%s: a child action that is not timed is left out", kind.c_str());
        // Also logged when children exist but none of them is timed. The caller must then return
        // null, so that no composite is created from an empty list.
        if (list.empty()) log("%s must have more than 0 child-actions!", kind.c_str());
        return !list.empty();
    };

    // Read for each kind, though the wrapping and instant kinds do not use it.
    const float duration = readFloat(e, "duration");
    // Coordinates are lengths and take the convert scale; angles, colours and the x and y factors
    // of ScaleBy and ScaleTo are read without it.
    auto point = [&](const char* x, const char* y) { return Point(readFloat(e, x) * scale, readFloat(e, y) * scale); };

    if (kind == "Blink") return Blink::create(duration, readCount(e, kindText, "times"));
    if (kind == "DelayTime") return DelayTime::create(duration);
    if (kind == "FadeIn") return FadeIn::create(duration);
    if (kind == "FadeOut") return FadeOut::create(duration);
    if (kind == "FadeTo") return FadeTo::create(duration, opacityOf(readFloat(e, "alpha")));
    if (kind == "JumpBy" || kind == "JumpTo") {
        Point to = point("x", "y");
        // The jump height is a length like x and y, so it is scaled too; otherwise the arc would
        // change shape with the scale factor.
        float height = readFloat(e, "height") * scale;
        unsigned int jumps = readCount(e, kindText, "jumps");
        if (kind == "JumpBy") return JumpBy::create(duration, to, height, jumps);
        return JumpTo::create(duration, to, height, jumps);
    }
    if (kind == "MoveBy") return MoveBy::create(duration, point("x", "y"));
    if (kind == "MoveTo") return MoveTo::create(duration, point("x", "y"));
    if (kind == "Repeat") {
        // Read before the child is checked, so a negative count is logged even when nothing is
        // built.
        unsigned int times = readCount(e, kindText, "times");
        FiniteTimeAction* a = finite();
        return a ? Repeat::create(a, times) : nullptr;
    }
    if (kind == "ReverseTime") {
        FiniteTimeAction* a = finite();
        return a ? ReverseTime::create(a) : nullptr;
    }
    if (kind == "RotateBy") return RotateBy::create(duration, readFloat(e, "angle"));
    if (kind == "RotateTo") return RotateTo::create(duration, readFloat(e, "angle"));
    if (kind == "ScaleBy") return ScaleBy::create(duration, readFloat(e, "x"), readFloat(e, "y"));
    if (kind == "ScaleTo") return ScaleTo::create(duration, readFloat(e, "x"), readFloat(e, "y"));
    if (kind == "Sequence" || kind == "Spawn") {
        std::vector<FiniteTimeAction*> list;
        if (!allFinite(list)) return nullptr;
        if (kind == "Sequence") return Sequence::create(list);
        return Spawn::create(list);
    }
    // TintBy takes signed changes, so its channels stay int16_t and -50 remains -50. TintTo below
    // takes target values and keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
    if (kind == "TintBy")
        return TintBy::create(duration, static_cast<int16_t>(readInt(e, "red")), static_cast<int16_t>(readInt(e, "green")),
                              static_cast<int16_t>(readInt(e, "blue")));
    if (kind == "TintTo")
        return TintTo::create(duration, static_cast<uint8_t>(readInt(e, "red") & 0xFF),
                              static_cast<uint8_t>(readInt(e, "green") & 0xFF),
                              static_cast<uint8_t>(readInt(e, "blue") & 0xFF));
    if (kind == "RepeatForever") {
        ActionInterval* a = interval();
        return a ? RepeatForever::create(a) : nullptr;
    }
    if (kind == "Speed") {
        float speed = readFloat(e, "speed");
        ActionInterval* a = interval();
        return a ? Speed::create(a, speed) : nullptr;
    }

// The macro argument serves as both kind text and class name, so the two cannot drift apart. The
// bodies use kind, e and interval from the enclosing function and therefore only work inside it.
#define ELF_EASE(Name)                                \
    if (kind == #Name) {                              \
        ActionInterval* a = interval();               \
        return a ? Name::create(a) : nullptr;         \
    }
    ELF_EASE(EaseBackIn)
    ELF_EASE(EaseBackInOut)
    ELF_EASE(EaseBackOut)
    ELF_EASE(EaseBounce)
    ELF_EASE(EaseBounceIn)
    ELF_EASE(EaseBounceInOut)
    ELF_EASE(EaseBounceOut)
#define ELF_ELASTIC(Name)                                                             \
    if (kind == #Name) {                                                              \
        float period = readFloat(e, "period");                                        \
        ActionInterval* a = interval();                                               \
        if (!a) return nullptr;                                                       \
        /* A zero period would divide by zero: the engine's own period is used. */   \
        return period != 0 ? Name::create(a, period) : Name::create(a);               \
    }
    ELF_ELASTIC(EaseElasticIn)
    ELF_ELASTIC(EaseElasticInOut)
    ELF_ELASTIC(EaseElasticOut)
    ELF_EASE(EaseExponentialIn)
    ELF_EASE(EaseExponentialInOut)
    ELF_EASE(EaseExponentialOut)
#define ELF_RATE(Name)                                 \
    if (kind == #Name) {                               \
        float rate = readFloat(e, "rate");             \
        ActionInterval* a = interval();                \
        return a ? Name::create(a, rate) : nullptr;    \
    }
    ELF_RATE(EaseIn)
    ELF_RATE(EaseInOut)
    ELF_RATE(EaseOut)
    ELF_EASE(EaseSineIn)
    ELF_EASE(EaseSineInOut)
    ELF_EASE(EaseSineOut)
#undef ELF_EASE
#undef ELF_ELASTIC
#undef ELF_RATE

    if (kind == "Hide") return Hide::create();
    if (kind == "Place") return Place::create(point("x", "y"));
    if (kind == "Show") return Show::create();
    if (kind == "ToggleVisibility") return ToggleVisibility::create();
    if (kind == "ElfInterAction") {
        // A missing interpolator attribute is passed on as null, so the lookup decides the curve
        // in that case too.
        const Interpolator* curve = InterHelper::getInterpolator(e->Attribute("interpolator"));
        ActionInterval* a = interval();
        return a ? ElfInterAction::create(a, curve) : nullptr;
    }
    if (kind == "Action3DBy" || kind == "Action3DTo") {
        // Only the position is a length and takes the scale factor; rotation and scale are used as
        // written. An absent scale attribute reads as (0, 0, 0), not as 1.
        Vertex3F position = readVec3(e, kindText, "position", scale);
        Vertex3F rotation = readVec3(e, kindText, "rotate", 1);
        Vertex3F scales = readVec3(e, kindText, "scale", 1);
        if (kind == "Action3DBy") return Action3DBy::create(duration, position, rotation, scales);
        return Action3DTo::create(duration, position, rotation, scales);
    }
    return nullptr; // an unknown kind: no action, no message
}

} // namespace elf
