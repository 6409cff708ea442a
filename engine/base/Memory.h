#pragma once
#include <cstddef>

namespace engine {
namespace memory {

// Hands the pages of freed heap blocks back to the system, wherever they lie
// in the heap. The system allocator only gives back the free end of its heap
// on its own, so what a left scene freed (its nodes, label pictures, the
// driver's storage) would otherwise stay resident, and with the next scene's
// blocks placed among it, the resident size climbs from one visit to the next.
// Costs a walk of the free blocks: about 0.1 ms at the end of a frame of the
// showcase on llvmpipe (its threads' heaps included), a few ms after a scene
// of thousands of nodes is freed.
void returnFreedPages();

// Bytes of resident memory of this process now, and the most it has had;
// 0 where the system does not say.
std::size_t residentBytes();
std::size_t peakResidentBytes();

// The most resident memory it was shown, sample by sample. The kernel's own
// high-water mark (peakResidentBytes) is brought up to date only when memory is
// unmapped, so a peak that ends another way (pages given back by the heap, a
// burst freed into it) goes unseen, and the figure moves by a MiB or two from
// run to run of the same replay. Sampled once a frame, this one is the highest
// resident size at a frame's end.
class ResidentPeak {
public:
    // Reads the resident size now; returns it.
    std::size_t sample();
    std::size_t bytes() const { return _bytes; }

private:
    std::size_t _bytes = 0;
};

} // namespace memory
} // namespace engine
