/*
 * Creates the one font table at the first getInstance() call and returns it from then on.
 */
#include "app/FontManager.h"

namespace elf {

FontManager* FontManager::sFontManager = nullptr;

FontManager* FontManager::getInstance() {
    if (!sFontManager) sFontManager = new FontManager();
    return sFontManager;
}

} // namespace elf
