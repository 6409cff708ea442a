#pragma once

namespace elf {

class MenuItemColor;

// Told of every state change of a colour menu item it listens to.
class MenuItemColorStateListener {
public:
    virtual ~MenuItemColorStateListener() = default;
    virtual void onMenuItemColorSelected(MenuItemColor* item) = 0;
    virtual void onMenuItemColorDeselected(MenuItemColor* item) = 0;
    virtual void onMenuItemColorFocused(MenuItemColor* item) = 0;
    virtual void onMenuItemColorUnfocused(MenuItemColor* item) = 0;
    virtual void onMenuItemColorEnabled(MenuItemColor* item) = 0;
    virtual void onMenuItemColorDisabled(MenuItemColor* item) = 0;
};

} // namespace elf
