#pragma once
#include <cstddef>
#include <vector>

struct lua_State;

namespace engine {
namespace script {

// The memory of one script state, kept apart from the engine's own heap.
//
// A game script makes small objects by the thousand (tables, their slots,
// strings, the userdata of bound objects) while the engine makes nodes,
// textures and driver storage of every size. Sharing one heap interleaves
// the two: a script walking its own tables every frame then touches a new
// cache line and page for each of them, and the holes each kind leaves
// scatter the other over a growing heap. Here blocks up to kMaxSmall bytes
// come from size classes carved out of chunks of their own, reused within
// their class; bigger ones go to the system allocator. Lua hands the old
// size to every reallocation and free, so a small block carries no header.
//
// Chunks are kept for the life of the state (the free lists reuse them) and
// returned when it closes. One state, one thread, as Lua's own allocator.
class ScriptHeap {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxSmall = 1024;
    static constexpr std::size_t kChunkBytes = 256 * 1024;

    ScriptHeap() = default;
    ~ScriptHeap();
    ScriptHeap(const ScriptHeap&) = delete;
    ScriptHeap& operator=(const ScriptHeap&) = delete;

    // lua_Alloc: ud is the ScriptHeap.
    static void* allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize);

    // A state on this heap, with the panic handler the auxiliary library's
    // luaL_newstate installs. Null when memory runs out.
    lua_State* newState();

    // Bytes of chunk storage taken from the system (small blocks only).
    std::size_t chunkBytes() const { return _chunks.size() * kChunkBytes; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kMaxSmall / kGranule;
    static std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

    void* takeSmall(std::size_t size);
    void giveSmall(void* block, std::size_t size);

    FreeBlock* _free[kClasses] = {};
    char* _cursor = nullptr; // unused tail of the newest chunk
    char* _end = nullptr;
    std::vector<void*> _chunks;
};

} // namespace script
} // namespace engine
