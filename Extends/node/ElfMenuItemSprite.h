#pragma once
#include "Extends/node/ElfMenuItem.h"

namespace elf {

// A menu item drawn by three child images: normal (tag 1, sets the item's
// size), selected (tag 2) and disabled (tag 3), each anchored at its lower
// left corner when set. A normal image is required once set.
class ElfMenuItemSprite : public ElfMenuItem {
public:
    static ElfMenuItemSprite* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                     engine::Ref* target, engine::SEL_MenuHandler selector);
    static ElfMenuItemSprite* create(engine::Node* normal, engine::Node* selected, engine::Ref* target,
                                     engine::SEL_MenuHandler selector);
    static ElfMenuItemSprite* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled = nullptr);
    static ElfMenuItemSprite* itemWithNormalSprite(engine::Node* normal, engine::Node* selected,
                                                   engine::Node* disabled, engine::Ref* target,
                                                   engine::SEL_MenuHandler selector) {
        return create(normal, selected, disabled, target, selector);
    }
    static ElfMenuItemSprite* itemWithNormalSprite(engine::Node* normal, engine::Node* selected,
                                                   engine::Ref* target, engine::SEL_MenuHandler selector) {
        return create(normal, selected, target, selector);
    }
    static ElfMenuItemSprite* itemWithNormalSprite(engine::Node* normal, engine::Node* selected,
                                                   engine::Node* disabled = nullptr) {
        return create(normal, selected, disabled);
    }
    virtual bool initWithNormalSprite(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                      engine::Ref* target, engine::SEL_MenuHandler selector);

    static constexpr int kNormalTag = 1;
    static constexpr int kSelectedTag = 2;
    static constexpr int kDisabledTag = 3;

    virtual engine::Node* getNormalImage();
    virtual void setNormalImage(engine::Node* image);
    virtual engine::Node* getSelectedImage();
    virtual void setSelectedImage(engine::Node* image);
    virtual engine::Node* getDisabledImage();
    virtual void setDisabledImage(engine::Node* image);
    virtual void updateImagesVisibility();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Puts image in a slot as child with the slot's tag; false when nothing changed.
    bool replaceImage(engine::Node*& slot, engine::Node* image, int tag);

    // Children of the item, owned through the child list.
    engine::Node* _normalImage = nullptr;
    engine::Node* _selectedImage = nullptr;
    engine::Node* _disabledImage = nullptr;
};

} // namespace elf
