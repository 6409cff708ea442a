/*
 * Bridges script calls to the native key-frame classes and keeps reference counts balanced: an add
 * that succeeds leaves one more reference, one that fails leaves the count as it was.
 */
#include "bindings/ElfKeyFrameBinding.h"

bool elfx_PropertyModifierVector_addKey(elf::PropertyModifierVector* self, elf::AbstractKeyFrame* key) {
    if (!self || !key) return false;
    key->retain();
    if (self->addKey(key)) return true;
    key->release();
    return false;
}

elf::PropertyModifierVector* elfx_PropertyModifierVector_clone(elf::PropertyModifierVector* self) {
    // The pool takes over the clone's first reference, so a script that drops the copy has nothing
    // to release.
    return self ? engine::autoreleased(self->clone()) : nullptr;
}

elf::AbstractKeyFrame* elfx_AbstractKeyFrame_clone(elf::AbstractKeyFrame* self) {
    return self ? engine::autoreleased(self->clone()) : nullptr;
}

bool elfx_ModifierController_addFullPropertyModifierVector(elf::ModifierController* self,
                                                           elf::FullPropertyModifierVector* track) {
    if (!self || !track) return false;
    track->retain();
    if (self->addFullPropertyModifierVector(track)) return true;
    track->release();
    return false;
}

bool elfx_FlashMainNode_addModifierController(elf::FlashMainNode* self, const char* name,
                                              elf::ModifierController* controller) {
    if (!self) return false;
    // Asked before the add, because afterwards a newly adopted controller would count as held too.
    // A null controller is passed on without reference counting.
    const bool held = self->holdsModifierController(controller);
    if (controller && !held) controller->retain();
    if (self->addModifierController(name, controller)) return true;
    if (controller && !held) controller->release();
    return false;
}
