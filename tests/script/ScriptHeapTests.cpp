#include "engine/script/ScriptHeap.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

using engine::script::ScriptHeap;

namespace {

void fill(void* p, std::size_t n, unsigned char seed) {
    auto* b = static_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(seed + i);
}

bool holds(const void* p, std::size_t n, unsigned char seed) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != static_cast<unsigned char>(seed + i)) return false;
    return true;
}

struct Resize {
    std::size_t from, to;
};

// Every way a block can change size: inside its class, to another class,
// between the pooled sizes and the system's, both ways.
class ScriptHeapResize : public ::testing::TestWithParam<Resize> {};

TEST_P(ScriptHeapResize, KeepsTheBytesBothSizesShare) {
    ScriptHeap heap;
    const Resize& r = GetParam();
    // Neighbours on both sides, so a move that wrote past a block would show.
    void* before = ScriptHeap::allocate(&heap, nullptr, 0, r.from);
    void* block = ScriptHeap::allocate(&heap, nullptr, 0, r.from);
    void* after = ScriptHeap::allocate(&heap, nullptr, 0, r.from);
    fill(before, r.from, 1);
    fill(block, r.from, 7);
    fill(after, r.from, 3);
    void* resized = ScriptHeap::allocate(&heap, block, r.from, r.to);
    ASSERT_NE(resized, nullptr);
    EXPECT_TRUE(holds(resized, std::min(r.from, r.to), 7));
    fill(resized, r.to, 9);
    EXPECT_TRUE(holds(before, r.from, 1));
    EXPECT_TRUE(holds(after, r.from, 3));
    for (void* p : {before, after}) EXPECT_EQ(ScriptHeap::allocate(&heap, p, r.from, 0), nullptr);
    EXPECT_EQ(ScriptHeap::allocate(&heap, resized, r.to, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScriptHeapResize,
                         ::testing::Values(Resize{1, 16}, Resize{17, 30}, Resize{24, 200}, Resize{200, 24},
                                           Resize{1000, 1024}, Resize{1024, 1025}, Resize{64, 5000},
                                           Resize{5000, 64}, Resize{5000, 70000}, Resize{70000, 300}));

TEST(ScriptHeap, AStateRepeatingItsWorkReusesItsChunks) {
    ScriptHeap heap;
    lua_State* L = heap.newState();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    // Tables, their slots and strings of many sizes, made and dropped.
    const char* churn = "local t = {} "
                        "for i = 1, 20000 do t[i] = {x = i, y = i * 2, name = ('n'):rep(i % 300)} end "
                        "t = nil collectgarbage('collect')";
    ASSERT_EQ(luaL_dostring(L, churn), 0) << lua_tostring(L, -1);
    std::size_t first = heap.chunkBytes();
    for (int round = 0; round < 5; ++round) ASSERT_EQ(luaL_dostring(L, churn), 0) << lua_tostring(L, -1);
    EXPECT_LE(heap.chunkBytes(), first + ScriptHeap::kChunkBytes);
    // Errors come back with their message as on the system allocator.
    EXPECT_NE(luaL_dostring(L, "error('boom')"), 0);
    EXPECT_NE(std::strstr(lua_tostring(L, -1), "boom"), nullptr);
    lua_close(L);
}

} // namespace
