// The block protocol with flags 0x8080 (zlib, then XXTEA), 1 KiB and 64 KiB
// payloads of compressible text.
// Figures: blocks per second built and decoded by the framing functions, and
// sent and received through the script socket methods over a loopback pair
// the script opens.
// Anchors, measured in the same run: the same bytes through raw zlib and
// XXTEA calls (goal: the framing at >= 0.9x of it), and the same bytes through
// the stock socket send and receive (goal: >= 20,000 blocks/s for 1 KiB).
#include "app/HostSettings.h"
#include "engine/base/XXTea.h"
#include "lua/Lua_extends.h"
#include "network/BlockData.h"
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

std::string payload(size_t n) {
    // Words from a small vocabulary: compresses to about a third, like game messages.
    static const char* words[] = {"hero ", "gold ", "42 ", "quest ", "level ", "item:", "7 ", "{\"hp\":", "},"};
    std::mt19937 gen(5);
    std::string s;
    while (s.size() < n) s += words[gen() % 9];
    s.resize(n);
    return s;
}

void installGenerator() {
    const elf::HostSettings d = elf::HostSettings::defaults();
    block_set_generator(d.blockSeedMultiplier, d.blockSeedIncrement);
}

void BM_BlockFraming(benchmark::State& state) {
    installGenerator();
    std::string data = payload(size_t(state.range(0)));
    auto send = std::make_unique<block_state>();
    auto recv = std::make_unique<block_state>();
    block_clean_data(send.get());
    block_clean_data(recv.get());
    block_set_seed(send.get(), 1234);
    block_set_seed(recv.get(), 1234);
    std::vector<unsigned char> out(kBlockMaxSize);
    for (auto _ : state) {
        size_t n = 0, m = 0;
        const unsigned char* b = block_send_data(send.get(), 0x8080, data.data(), data.size(), &n);
        int r = block_recv_data(recv.get(), b, n, out.data(), &m);
        if (r != 1 || m != data.size()) state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_BlockFraming)->Arg(1024)->Arg(65536);

void BM_AnchorRawZlibXXTea(benchmark::State& state) {
    installGenerator();
    std::string data = payload(size_t(state.range(0)));
    block_state key;
    block_clean_data(&key);
    block_set_seed(&key, 1234);
    std::vector<unsigned char> packed(compressBound(uLong(data.size()))), plain(data.size());
    for (auto _ : state) {
        uLongf packedLength = packed.size();
        compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
        std::vector<uint8_t> cipher =
            engine::xxtea::encrypt(packed.data(), packedLength, key.key, size_t(key.keyLength));
        std::vector<uint8_t> back;
        size_t backLength = 0;
        engine::xxtea::decrypt(cipher.data(), cipher.size(), key.key, size_t(key.keyLength), back, backLength);
        uLongf plainLength = plain.size();
        uncompress(plain.data(), &plainLength, back.data(), uLong(backLength));
        if (plainLength != data.size()) state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_AnchorRawZlibXXTea)->Arg(1024)->Arg(65536);

// A script state holding a connected pair `a` -> `b` on 127.0.0.1 and the
// payload; `step` moves one message and returns its size.
lua_State* scriptPair(size_t size, const char* step) {
    installGenerator();
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    Lua_extends::openOn(L);
    std::string data = payload(size);
    lua_pushlstring(L, data.data(), data.size());
    lua_setglobal(L, "payload");
    std::string code = R"(
        local socket = require "socket"
        local srv = assert(socket.bind("127.0.0.1", 0))
        local ip, port = srv:getsockname()
        a = assert(socket.connect(ip, port))
        b = assert(srv:accept())
        srv:close()
        a:setoption("send-buffer-size", 1048576) b:setoption("recv-buffer-size", 1048576)
        a:settimeout(5) b:settimeout(5)
        a:set_send_seed(99) b:set_recv_seed(99)
    )";
    if (luaL_dostring(L, code.c_str()) != 0 || luaL_dostring(L, step) != 0) {
        lua_close(L);
        return nullptr;
    }
    return L;
}

void runSteps(benchmark::State& state, lua_State* L) {
    if (!L) {
        state.SkipWithError("no loopback pair");
        return;
    }
    for (auto _ : state) {
        lua_getglobal(L, "step");
        if (lua_pcall(L, 0, 1, 0) != 0 || lua_tointeger(L, -1) != state.range(0)) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * state.range(0));
    lua_close(L);
}

void BM_ScriptBlockSockets(benchmark::State& state) {
    runSteps(state, scriptPair(size_t(state.range(0)), R"(
        function step()
            assert(a:send_block(payload, 0x8080))
            local block = b:recv_block()
            while not block do block = assert(b:recv_block_next() or b:recv_block()) end
            return #block
        end
    )"));
}
BENCHMARK(BM_ScriptBlockSockets)->Arg(1024)->Arg(65536);

void BM_AnchorRawScriptSockets(benchmark::State& state) {
    runSteps(state, scriptPair(size_t(state.range(0)), R"(
        function step()
            assert(a:send(payload))
            return #assert(b:receive(#payload))
        end
    )"));
}
BENCHMARK(BM_AnchorRawScriptSockets)->Arg(1024)->Arg(65536);

} // namespace

BENCHMARK_MAIN();
