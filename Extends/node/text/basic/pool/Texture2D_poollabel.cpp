/*
 * Draws the text into a temporary Image_poollabel and builds this texture from it; a failure of
 * either step is returned as false.
 */
#include "Extends/node/text/basic/pool/Texture2D_poollabel.h"
#include "Extends/node/text/basic/pool/Image_poollabel.h"
#include "engine/base/RefPtr.h"

namespace elf {

bool Texture2D_poollabel::initWithPoolString(const char* text, const _FontDefinition& definition) {
    auto image = engine::RefPtr<Image_poollabel>::adopt(new Image_poollabel());
    if (!image->initWithPoolStringShadowStroke(text, definition)) return false;
    return initWithImage(image.get());
}

} // namespace elf
