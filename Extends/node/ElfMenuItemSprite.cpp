/*
 * Shows one of up to three child images according to the item's state. The setters fill the slots
 * through replaceImage(), which keeps the child list and the slot pointers in step, and then
 * refresh visibility. Pressing and releasing switch images directly, while enabling and disabling
 * go through updateImagesVisibility().
 */
#include "Extends/node/ElfMenuItemSprite.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

ElfMenuItemSprite* ElfMenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                             SEL_MenuHandler selector) {
    auto* item = new ElfMenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, target, selector)) return autoreleased(item);
    delete item;
    return nullptr;
}

ElfMenuItemSprite* ElfMenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

ElfMenuItemSprite* ElfMenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

bool ElfMenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                             SEL_MenuHandler selector) {
    // The base initialisation resets the enabled flag, which the image setters below read when
    // they refresh visibility.
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// slot is a reference to one of the three members, so its address tells which slot is being
// filled.
bool ElfMenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return false;
    if (image) {
        // An image moving between slots of this item is already a child.
        if (image->getParent() != this) addChild(image, 0, tag);
        else image->setTag(tag);
        image->setAnchorPoint(Point(0, 0));
        // An image sits in one slot at a time. Moving the selected image to the disabled slot
        // empties the selected slot, or a later change there would remove a child still in use.
        if (image == _normalImage && &slot != &_normalImage) _normalImage = nullptr;
        if (image == _selectedImage && &slot != &_selectedImage) _selectedImage = nullptr;
        if (image == _disabledImage && &slot != &_disabledImage) _disabledImage = nullptr;
    }
    // The child list owns the images, so the old one may be destroyed here; slot is overwritten
    // straight after.
    if (slot) removeChild(slot, true);
    slot = image;
    return true;
}

Node* ElfMenuItemSprite::getNormalImage() { return _normalImage; }

void ElfMenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        // The item's size and look come from it; keep the one there is.
        log("ElfMenuItemSprite: a normal image is required, null ignored");
        return;
    }
    if (!replaceImage(_normalImage, image, kNormalTag)) return;
    // The size is taken when the image changes; setting the same image again returns above.
    setContentSize(image->getContentSize());
    updateImagesVisibility();
}

Node* ElfMenuItemSprite::getSelectedImage() { return _selectedImage; }

void ElfMenuItemSprite::setSelectedImage(Node* image) {
    // The normal image cannot be moved to another slot, as that would leave the item without one.
    // Passing the same node for both therefore leaves the selected slot as it was.
    if (image && image == _normalImage) return;
    if (replaceImage(_selectedImage, image, kSelectedTag)) updateImagesVisibility();
}

Node* ElfMenuItemSprite::getDisabledImage() { return _disabledImage; }

void ElfMenuItemSprite::setDisabledImage(Node* image) {
    if (image && image == _normalImage) return;
    if (replaceImage(_disabledImage, image, kDisabledTag)) updateImagesVisibility();
}

void ElfMenuItemSprite::updateImagesVisibility() {
    // A disabled item without a disabled picture goes on showing the normal one. The selected
    // image is hidden here whatever _selected says.
    const bool showDisabled = !_enabled && _disabledImage;
    if (_normalImage) _normalImage->setVisible(!showDisabled);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(showDisabled);
}

void ElfMenuItemSprite::selected() {
    ElfMenuItem::selected();
    if (!_normalImage) return;
    if (_disabledImage) _disabledImage->setVisible(false);
    if (_selectedImage) {
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        // Without a selected picture the normal one stays visible while the item is pressed.
        _normalImage->setVisible(true);
    }
}

void ElfMenuItemSprite::unselected() {
    ElfMenuItem::unselected();
    if (_normalImage) _normalImage->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(false);
}

void ElfMenuItemSprite::setEnabled(bool enabled) {
    // An unchanged state must not reach the refresh below, which would hide the selected image of
    // an item being pressed.
    if (_enabled == enabled) return;
    ElfMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

} // namespace elf
