#pragma once
// What scripts call for the key-frame tracks. Objects a script makes are
// autoreleased, so a track or controller that keeps one retains it first
// (the native add adopts a reference the caller owns).
#include "Extends/node/animate/FlashMainNode.h"
#include "Extends/node/animate/KeyFrames.h"
#include "Extends/node/animate/ModifierController.h"
#include "Extends/node/animate/ModifierVectors.h"

bool elfx_PropertyModifierVector_addKey(elf::PropertyModifierVector* self, elf::AbstractKeyFrame* key);
elf::PropertyModifierVector* elfx_PropertyModifierVector_clone(elf::PropertyModifierVector* self);
elf::AbstractKeyFrame* elfx_AbstractKeyFrame_clone(elf::AbstractKeyFrame* self);
bool elfx_ModifierController_addFullPropertyModifierVector(elf::ModifierController* self,
                                                           elf::FullPropertyModifierVector* track);
// The player adopts a reference of its own; one it holds already is not
// taken twice.
bool elfx_FlashMainNode_addModifierController(elf::FlashMainNode* self, const char* name,
                                              elf::ModifierController* controller);
