#pragma once
#include "Extends/converter/IXMLDataConverter.h"

namespace engine {
class Action;
}

namespace elf {

// Action elements ("CCActionData"): each names its kind in mActoinClass and is
// built once its child actions are, bottom-up. A root element (IsRoot "true"
// with a name) also files an ElfAction around its action in the node set.
class ActionConverter : public IXMLDataConverter {
public:
    engine::Ref* elementToData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    const char* toLabel() override;
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
    void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                            NodeSet* nodeSet) override;
    void traversAgain(TiXmlElement* element, NodeSet* nodeSet) override;

    // The element's action (autoreleased), or null for a missing or unknown
    // kind and for a composite kind without a usable child action.
    static engine::Action* createAction(TiXmlElement* element, engine::Array* childObjects);
    // Whether createAction knows the kind.
    static bool isKind(const char* kind);
};

} // namespace elf
