#pragma once
#include "engine/base/Ref.h"

namespace engine {
class Array;
class Node;
} // namespace engine

namespace elf {

using SEL_ScheduleObject = void (engine::Ref::*)(engine::Ref*);

// Hands the items of an array to a member of target one by one: item i
// after delay + i · interval seconds, each through an ElfDelay run on
// target. Stopping target's actions delivers every pending item at once.
class ScheduleForArray {
public:
    static void schedule(engine::Node* target, SEL_ScheduleObject selector, engine::Array* items, float interval,
                         float delay);
};

} // namespace elf
