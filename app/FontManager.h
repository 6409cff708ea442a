#pragma once
#include "app/MapManager.h"

namespace elf {

// The font table (font name -> installed font); made on first use and never destroyed.
class FontManager : public MapManager {
public:
    static FontManager* getInstance();
    void setFontMap(const char* path) { setMap(path); }

private:
    static FontManager* sFontManager;
};

} // namespace elf
