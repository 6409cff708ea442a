/*
 * Creates the one language table at the first getInstance() call and returns it from then on.
 */
#include "app/LanguageManager.h"

namespace elf {

LanguageManager* LanguageManager::sLanguageManager = nullptr;

LanguageManager* LanguageManager::getInstance() {
    if (!sLanguageManager) sLanguageManager = new LanguageManager();
    return sLanguageManager;
}

} // namespace elf
