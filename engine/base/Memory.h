#pragma once
#include <cstddef>

namespace engine {
namespace memory {

// Hands the pages of freed heap blocks back to the system, wherever they lie
// in the heap. The system allocator only gives back the free end of its heap
// on its own, so what a left scene freed (its nodes, label pictures, the
// driver's storage) would otherwise stay resident, and with the next scene's
// blocks placed among it, the resident size climbs from one visit to the next.
// Costs a walk of the free blocks: call it at a scene switch, not every frame.
void returnFreedPages();

// Bytes of resident memory of this process now, and the most it has had;
// 0 where the system does not say.
std::size_t residentBytes();
std::size_t peakResidentBytes();

} // namespace memory
} // namespace engine
