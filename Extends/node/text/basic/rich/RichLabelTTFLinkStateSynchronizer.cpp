/*
 * Passes each state change of one link item to the items with the same tag in the label's link
 * menu. The callbacks differ only in the change they hand to mirror. They use the silent setters,
 * since the ordinary ones would report back here and the fragments would keep notifying one
 * another.
 */
#include "Extends/node/text/basic/rich/RichLabelTTFLinkStateSynchronizer.h"
#include "Extends/node/text/basic/rich/MenuItemColor.h"
#include "Extends/node/text/basic/rich/RichLabelTTF.h"
#include "engine/base/Array.h"
#include "engine/scene/Menu.h"

namespace elf {

// Leaves out the item that reported, as it has already changed. The array is retained during the
// loop so that it outlasts a menu removed meanwhile. Without a menu nothing happens.
template <class Apply>
void RichLabelTTFLinkStateSynchronizer::mirror(MenuItemColor* item, Apply apply) {
    engine::Menu* menu = _label ? _label->getLinkMenu() : nullptr;
    if (!menu || !item || !menu->getChildren()) return;
    engine::RefPtr<engine::Array> items(menu->getChildren());
    for (unsigned int i = 0; i < items->count(); ++i) {
        auto* other = dynamic_cast<MenuItemColor*>(items->objectAtIndex(i));
        if (other && other != item && other->getTag() == item->getTag()) apply(other);
    }
}

void RichLabelTTFLinkStateSynchronizer::onMenuItemColorSelected(MenuItemColor* item) {
    mirror(item, [](MenuItemColor* o) { o->selectedSilent(); });
}
void RichLabelTTFLinkStateSynchronizer::onMenuItemColorDeselected(MenuItemColor* item) {
    mirror(item, [](MenuItemColor* o) { o->unselectedSilent(); });
}
void RichLabelTTFLinkStateSynchronizer::onMenuItemColorFocused(MenuItemColor* item) {
    mirror(item, [](MenuItemColor* o) { o->setFocusSilent(true); });
}
void RichLabelTTFLinkStateSynchronizer::onMenuItemColorUnfocused(MenuItemColor* item) {
    mirror(item, [](MenuItemColor* o) { o->setFocusSilent(false); });
}
void RichLabelTTFLinkStateSynchronizer::onMenuItemColorEnabled(MenuItemColor* item) {
    mirror(item, [](MenuItemColor* o) { o->setEnabledSilent(true); });
}
void RichLabelTTFLinkStateSynchronizer::onMenuItemColorDisabled(MenuItemColor* item) {
    mirror(item, [](MenuItemColor* o) { o->setEnabledSilent(false); });
}

} // namespace elf
