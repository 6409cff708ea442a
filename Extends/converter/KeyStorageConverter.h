#pragma once
#include "Extends/converter/AbstractXMLDataConverter.h"

namespace elf {

// The key-frame elements of flash animations. Unlike their create(), the
// objects these build are autoreleased, like every other built object: a
// parent that keeps one (a controller its tracks, a track its keys, a flash
// player its controllers) retains it before adopting it, and one nobody
// keeps goes with the pool.

// KeyStorageNode: a ModifierController. FPS, SpeedRate, MaxF, Name,
// ApplyAnchor, FixedFrameEnable; each KeyFrameArrayNode child is a track.
class KeyStorageConverter : public AbstractXMLDataConverter {
public:
    KeyStorageConverter();
    engine::Ref* createData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet* nodeSet) override;
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
};

// KeyFrameArrayNode: a FullPropertyModifierVector for the node named Name;
// each KeyFrameNode child is a key, sorted once all are there.
class KeyFrameArrayConverter : public AbstractXMLDataConverter {
public:
    KeyFrameArrayConverter();
    engine::Ref* createData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet* nodeSet) override;
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
    void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                            NodeSet* nodeSet) override;
};

// KeyFrameNode: a FullPropertyKeyFrame. Resid, Rotate, Visible, Color (only
// the alpha), Position, Scale, AnchorPosition, FrameIndex (counted from 1),
// InterType, LoopMode.
class KeyFrameConverter : public AbstractXMLDataConverter {
public:
    KeyFrameConverter();
    engine::Ref* createData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet* nodeSet) override;
};

} // namespace elf
