/*
 * Creates an autoreleased holder that keeps its action referenced.
 */
#include "Extends/action/CCActionData.h"

namespace elf {

CCActionData* CCActionData::create() { return engine::autoreleased(new CCActionData()); }

} // namespace elf
