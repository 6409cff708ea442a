#pragma once
#include "app/MapManager.h"

namespace elf {

// The language table (text key -> text); made on first use and never destroyed.
class LanguageManager : public MapManager {
public:
    static LanguageManager* getInstance();
    void setLanguageMap(const char* path) { setMap(path); }

private:
    static LanguageManager* sLanguageManager;
};

} // namespace elf
