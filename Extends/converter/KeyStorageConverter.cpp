/*
 * Builds flash animations from three nested element kinds: a controller holds tracks, and a track
 * holds keys. Each object gets its own attributes, and its parent then adopts it through the child
 * callback. Objects start out autoreleased, so a parent takes a reference before adding a child
 * and gives it back if the add is refused. A track is sorted once its keys are all in.
 */
#include "Extends/converter/KeyStorageConverter.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/LoopModeHelper.h"
#include "Extends/node/animate/KeyFrames.h"
#include "Extends/node/animate/ModifierController.h"
#include "Extends/node/animate/ModifierVectors.h"
#include "Extends/utils/ResConverterManager.h"
#include "engine/base/Log.h"

#include <tinyxml.h>

namespace elf {

namespace {

// Logs a child of the wrong kind with the rows of both elements; null elements are printed as "?"
// and row 0.
void skipped(TiXmlElement* element, TiXmlElement* child, const char* wanted) {
    engine::log("%s at row %d: child %s at row %d is not a %s, skipped", element ? element->Value() : "?",
                element ? element->Row() : 0, child ? child->Value() : "?", child ? child->Row() : 0, wanted);
}

} // namespace

KeyStorageConverter::KeyStorageConverter() : AbstractXMLDataConverter("KeyStorageNode") {}

engine::Ref* KeyStorageConverter::createData(TiXmlElement*, engine::Ref*, NodeSet*) {
    return engine::autoreleased(ModifierController::create());
}

void KeyStorageConverter::setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet*) {
    auto* controller = dynamic_cast<ModifierController*>(object);
    if (!element || !controller) return;
    controller->setFPS(readAttrInt(element, "FPS"));
    controller->setSpeedRate(readAttrFloat(element, "SpeedRate"));
    controller->setMaxF(readAttrInt(element, "MaxF"));
    controller->setName(readAttrString(element, "Name"));
    controller->setApplyAnchor(readAttrBoolean(element, "ApplyAnchor"));
    controller->setFixedFrameEnable(readAttrBoolean(element, "FixedFrameEnable"));
}

void KeyStorageConverter::onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                                         engine::Ref* childObject, NodeSet*) {
    auto* controller = dynamic_cast<ModifierController*>(object);
    auto* track = dynamic_cast<FullPropertyModifierVector*>(childObject);
    // The parent is checked first, so a wrong parent returns silently and only a wrong child is
    // logged.
    if (!controller) return;
    if (!track) {
        skipped(element, childElement, "KeyFrameArrayNode");
        return;
    }
    // The reference is taken before the add, so the controller has one to keep after the pool
    // drops its own. A refused track is released again and goes with the pool.
    track->retain();
    if (!controller->addFullPropertyModifierVector(track)) track->release();
}

KeyFrameArrayConverter::KeyFrameArrayConverter() : AbstractXMLDataConverter("KeyFrameArrayNode") {}

engine::Ref* KeyFrameArrayConverter::createData(TiXmlElement*, engine::Ref*, NodeSet*) {
    return engine::autoreleased(FullPropertyModifierVector::create());
}

void KeyFrameArrayConverter::setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet*) {
    if (auto* track = dynamic_cast<FullPropertyModifierVector*>(object)) track->setName(readAttrString(element, "Name"));
}

void KeyFrameArrayConverter::onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                                            engine::Ref* childObject, NodeSet*) {
    auto* track = dynamic_cast<FullPropertyModifierVector*>(object);
    auto* key = dynamic_cast<FullPropertyKeyFrame*>(childObject);
    if (!track) return;
    if (!key) {
        skipped(element, childElement, "KeyFrameNode");
        return;
    }
    // Same exchange as for tracks: the key's extra reference stays with the track on success and
    // is returned on refusal.
    key->retain();
    if (!track->addKey(key)) key->release();
}

void KeyFrameArrayConverter::onAllChildsCreated(TiXmlElement*, engine::Ref* object, engine::Array*, NodeSet*) {
    // Keys may stand in any order in the document; sorting once here spares a sort on each add.
    if (auto* track = dynamic_cast<FullPropertyModifierVector*>(object)) track->sortVector();
}

KeyFrameConverter::KeyFrameConverter() : AbstractXMLDataConverter("KeyFrameNode") {}

engine::Ref* KeyFrameConverter::createData(TiXmlElement*, engine::Ref*, NodeSet*) {
    return engine::autoreleased(FullPropertyKeyFrame::create());
}

void KeyFrameConverter::setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet*) {
    auto* key = dynamic_cast<FullPropertyKeyFrame*>(object);
    if (!element || !key) return;
    const char* resid = ResConverterManager::convert(readAttrString(element, "Resid"));
    // A null conversion result becomes empty text, since a string must not be assigned from a null
    // pointer.
    key->resid = resid ? resid : "";
    key->rotate = readAttrFloat(element, "Rotate");
    key->visible = readAttrBoolean(element, "Visible");
    // The last entry starts with the key's present alpha, so it survives if the reader leaves the
    // array untouched. The three color entries are only there to fill the four the reader expects
    // and are dropped.
    float rgba[4] = {0, 0, 0, key->a};
    readAttrColor(element, "Color", rgba);
    key->a = rgba[3];
    // One point each: a missing attribute must not repeat the one before it.
    engine::Point position(key->x, key->y), scale(key->scaleX, key->scaleY), anchor(key->anchorX, key->anchorY);
    // Each point was loaded with the key's present values, which are written back below if the
    // reader changes nothing.
    readAttrPoint(element, "Position", position);
    readAttrPoint(element, "Scale", scale);
    readAttrPoint(element, "AnchorPosition", anchor);
    key->x = position.x;
    key->y = position.y;
    key->scaleX = scale.x;
    key->scaleY = scale.y;
    key->anchorX = anchor.x;
    key->anchorY = anchor.y;
    // Documents count frames from 1 and keys from 0: FrameIndex 1 is stored as 0 and 25 as 24. An
    // index of 0 would be stored as -1.
    key->frame = readAttrInt(element, "FrameIndex") - 1;
    key->inter = InterHelper::getInterpolator(readAttrString(element, "InterType"));
    key->mode = LoopModeHelper::getLoopMode(readAttrString(element, "LoopMode"));
}

} // namespace elf
