#pragma once
#include "Extends/node/text/basic/rich/MenuItemColorStateListener.h"
#include "engine/base/Ref.h"

namespace elf {

class RichLabelTTF;

// Mirrors a link fragment's state change, silently, onto the other fragments
// of the same link, so a link broken over lines lights up as one.
class RichLabelTTFLinkStateSynchronizer : public engine::Ref, public MenuItemColorStateListener {
public:
    explicit RichLabelTTFLinkStateSynchronizer(RichLabelTTF* label) : _label(label) {}

    void onMenuItemColorSelected(MenuItemColor* item) override;
    void onMenuItemColorDeselected(MenuItemColor* item) override;
    void onMenuItemColorFocused(MenuItemColor* item) override;
    void onMenuItemColorUnfocused(MenuItemColor* item) override;
    void onMenuItemColorEnabled(MenuItemColor* item) override;
    void onMenuItemColorDisabled(MenuItemColor* item) override;

private:
    template <class Apply>
    void mirror(MenuItemColor* item, Apply apply);
    RichLabelTTF* _label; // the label owns this synchroniser
};

} // namespace elf
