#include "engine/script/ScriptHeap.h"
#include "engine/base/Log.h"
#include <sys/mman.h>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <lua.h>
}

namespace engine {
namespace script {

namespace {

// Under AddressSanitizer every block goes to the system allocator, so that
// use after free and overruns of script objects are still caught, and so
// that leak checking sees the pointers script objects hold (it does not scan
// the chunks). GCC says so with __SANITIZE_ADDRESS__, clang (the fuzz build)
// only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ELF_SCRIPT_HEAP_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ELF_SCRIPT_HEAP_UNDER_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

int panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    log("PANIC: unprotected error in call to Lua API (%s)", message ? message : "?");
    return 0;
}

} // namespace

ScriptHeap::~ScriptHeap() {
    for (void* chunk : _chunks) munmap(chunk, kChunkBytes);
}

lua_State* ScriptHeap::newState() {
    lua_State* L = lua_newstate(&ScriptHeap::allocate, this);
    if (L) lua_atpanic(L, panic);
    return L;
}

void* ScriptHeap::takeSmall(std::size_t size) {
    std::size_t index = classOf(size);
    if (FreeBlock* block = _free[index]) {
        _free[index] = block->next;
        return block;
    }
    std::size_t bytes = (index + 1) * kGranule;
    if (static_cast<std::size_t>(_end - _cursor) < bytes) {
        // Whatever is left of the chunk joins the class of its own size.
        if (_end - _cursor >= static_cast<std::ptrdiff_t>(kGranule)) giveSmall(_cursor, _end - _cursor);
        void* chunk = mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (chunk == MAP_FAILED) return nullptr;
        _chunks.push_back(chunk);
        _cursor = static_cast<char*>(chunk);
        _end = _cursor + kChunkBytes;
    }
    void* block = _cursor;
    _cursor += bytes;
    return block;
}

void ScriptHeap::giveSmall(void* block, std::size_t size) {
    auto* freed = static_cast<FreeBlock*>(block);
    std::size_t index = classOf(size);
    freed->next = _free[index];
    _free[index] = freed;
}

void* ScriptHeap::allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* heap = static_cast<ScriptHeap*>(ud);
    // Lua passes 0 as the old size of a new block.
    if (!ptr) osize = 0;
    bool wasSmall = kPooled && ptr && osize <= kMaxSmall;
    if (nsize == 0) {
        if (wasSmall) heap->giveSmall(ptr, osize);
        else std::free(ptr);
        return nullptr;
    }
    bool small = kPooled && nsize <= kMaxSmall;
    if (!ptr) return small ? heap->takeSmall(nsize) : std::malloc(nsize);
    if (wasSmall && small && classOf(osize) == classOf(nsize)) return ptr;
    if (!wasSmall && !small) return std::realloc(ptr, nsize);
    void* moved = small ? heap->takeSmall(nsize) : std::malloc(nsize);
    if (!moved) return nullptr; // Lua keeps the old block on failure
    std::memcpy(moved, ptr, osize < nsize ? osize : nsize);
    if (wasSmall) heap->giveSmall(ptr, osize);
    else std::free(ptr);
    return moved;
}

} // namespace script
} // namespace engine
