#include "Extends/node/TouchNode.h"

namespace elf {

int TouchNode::sStaticTouchPriority = 0;

} // namespace elf
