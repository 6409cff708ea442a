#pragma once
#include "engine/base/Ref.h"

namespace engine {
class Node;
}

namespace elf {

// What touch decoders call when their node is triggered.
class TriggerListener : public engine::Ref {
public:
    virtual void trigger(engine::Node* node) = 0;
};

} // namespace elf
