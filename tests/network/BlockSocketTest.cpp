/*
 * Drives the block methods of Lua sockets over real loopback connections, with a peer thread at
 * the far end. Each test gives LoopbackPeer a behaviour, connects with connectTo(), which leaves
 * the client in the Lua global s, and then runs Lua whose results come back through globals. The
 * peer frames its data with PeerFraming, or sends hand-made bytes to provoke errors. Seeds are
 * crossed: what one side sends with, the other must receive with. A peer's destructor joins its
 * thread, so the behaviour has to be able to end before the peer goes out of scope.
 */
#include "../script/ScriptFixture.h"
#include "LoopbackPeer.h"
#include "app/HostSettings.h"
#include "network/BlockData.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using nettest::LoopbackPeer;

// Writes the length lowest byte first and the flags highest byte first, without checking either,
// so a test can send lengths that are out of range.
std::string header(uint32_t length, unsigned flags) {
    std::string h(6, '\0');
    for (int i = 0; i < 4; ++i) h[i] = char(length >> (8 * i));
    h[4] = char(flags >> 8);
    h[5] = char(flags);
    return h;
}

// The far end's framing, as the game server would do it.
struct PeerFraming {
    // Each direction has its own state because the two may use different seeds, and received bytes
    // wait in recv between calls.
    std::unique_ptr<block_state> send = std::make_unique<block_state>();
    std::unique_ptr<block_state> recv = std::make_unique<block_state>();
    std::vector<unsigned char> out = std::vector<unsigned char>(kBlockMaxSize);
    PeerFraming(int sendSeed, int recvSeed) {
        block_clean_data(send.get());
        block_clean_data(recv.get());
        // Here 0 means that no key is set, so the cipher bit copies bytes unchanged. Passing 0 on
        // to block_set_seed would instead derive a real key.
        if (sendSeed) block_set_seed(send.get(), sendSeed);
        if (recvSeed) block_set_seed(recv.get(), recvSeed);
    }
    // The payload must be one that block_send_data accepts, since its result is used without a
    // null check.
    std::string block(unsigned flags, const std::string& payload) {
        size_t n = 0;
        const unsigned char* b = block_send_data(send.get(), flags, payload.data(), payload.size(), &n);
        return std::string(reinterpret_cast<const char*>(b), n);
    }
    // Reads from fd until one block is decoded; false when the connection ends.
    bool readBlock(int fd, std::string& payload) {
        for (;;) {
            size_t n = 0;
            // Asks with no new bytes first, because an earlier read may have brought in more than
            // one block. Going straight to recv could wait for data that is already here.
            int r = block_recv_data(recv.get(), nullptr, 0, out.data(), &n);
            if (r == 1) {
                payload.assign(reinterpret_cast<char*>(out.data()), n);
                return true;
            }
            if (r < 0) return false;
            char buf[8192];
            // Reads no more than the state has room for, because a chunk larger than the free
            // space is refused whole.
            ssize_t got = ::recv(fd, buf, std::min(sizeof buf, block_free_space(recv.get())), 0);
            if (got <= 0) return false;
            block_recv_data(recv.get(), buf, size_t(got), out.data(), &n);
            if (n) { // the call above may already complete a block; keep it for the next turn
                payload.assign(reinterpret_cast<char*>(out.data()), n);
                return true;
            }
        }
    }
};

// Waits until the other end closes (or the time runs out), without reading.
void holdUntilClosed(int fd, int ms = 5000) {
    // Asks only for the hang-up event, so unread data does not end the wait. Behaviours call this
    // because returning closes the connection, and the client could then see "closed" instead of
    // the result under test. A client left open holds the peer's thread, and the join on it, for
    // up to ms.
    pollfd p{fd, POLLRDHUP, 0};
    poll(&p, 1, ms);
}

class BlockSocketTest : public script_testing::ScriptTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since run() and L below belong to it.
        ScriptTest::SetUp();
        const elf::HostSettings d = elf::HostSettings::defaults();
        block_set_generator(d.blockSeedMultiplier, d.blockSeedIncrement);
        ASSERT_TRUE(run("socket = require 'socket'"));
    }
    // Passes the port and time-out through Lua globals and leaves the socket in s, also a global
    // so that later run() calls can reach it.
    void connectTo(int port, double timeout = 2) {
        lua_pushinteger(L, port);
        lua_setglobal(L, "port");
        lua_pushnumber(L, timeout);
        lua_setglobal(L, "timeout");
        ASSERT_TRUE(run("s = assert(socket.connect('127.0.0.1', port)) s:settimeout(timeout)"));
    }
};

// Reads every block the peer sends until an error, and reports
// "block,block,...|error|closed".
const char* const kDrain = R"(
    local blocks, err = {}, nil
    for i = 1, 200 do
        local b, e, p = s:recv_block()
        if b then
            blocks[#blocks + 1] = b
            while true do
                local n, e2 = s:recv_block_next()
                if n then blocks[#blocks + 1] = n elseif e2 then err = e2 break else break end
            end
            if err then break end
        elseif e then
            err = e
            if p then blocks[#blocks + 1] = p end
            break
        end
    end
    result = table.concat(blocks, ",") .. "|" .. tostring(err) .. "|" .. tostring(s:getfd() == -1)
)";

TEST_F(BlockSocketTest, BlocksOfEveryFlagSetGoBothWays) {
    const unsigned flags[] = {0, 0x8000, 0x0080, 0x8080, 0x0101};
    LoopbackPeer peer([&](int fd) {
        // Sends with 78 and receives with 77, the reverse of the client's seeds below.
        PeerFraming f(78, 77);
        for (unsigned fl : flags) {
            std::string p;
            if (!f.readBlock(fd, p)) return;
            std::string echo(p.rbegin(), p.rend());
            // Answers with the flags of the block just read; the Lua loop goes through the same
            // list in the same order, one block at a time.
            if (!LoopbackPeer::writeAll(fd, f.block(fl, echo))) return;
        }
        holdUntilClosed(fd);
    });
    connectTo(peer.port());
    // Each repeat is 10 bytes, so payloads run from 2000 to 10000 bytes, and the zero byte inside
    // shows that lengths are not taken from a terminator. recv_block gives nil while a block is
    // incomplete, hence the repeat loop. The sizes returned by send_block must add up to the
    // socket's own sent count, headers and cipher padding included.
    ASSERT_TRUE(run(R"(
        s:set_send_seed(77) s:set_recv_seed(78)
        local total, got = 0, {}
        for i, flags in ipairs({0, 0x8000, 0x80, 0x8080, 0x0101}) do
            local payload = string.rep("block " .. i .. " \0 ", 200 * i)
            local sent, e, n = s:send_block(payload, flags)
            assert(sent and e == nil and n == nil, tostring(e))
            total = total + sent
            local b
            repeat b = s:recv_block() until b
            assert(b == payload:reverse(), "echo " .. i)
        end
        local _, sentStat = s:getstats()
        assert(sentStat == total, sentStat .. " ~= " .. total)
        assert(s:send_block("") == 0)
        s:close()
    )"));
}

TEST_F(BlockSocketTest, LineReadBeforeTheFirstBlockKeepsTheBytesAfterIt) {
    LoopbackPeer peer([&](int fd) {
        PeerFraming f(0, 0);
        // Sent in one write, so reading the line can pull block bytes into the socket's buffer as
        // well; recv_block has to take those before it reads more.
        LoopbackPeer::writeAll(fd, "WELCOME 1\n" + f.block(0, "first") + f.block(0x8000, "second"));
        holdUntilClosed(fd);
    });
    connectTo(peer.port());
    // The second block may or may not have arrived with the first, so recv_block_next is tried
    // first and recv_block waits if it finds nothing.
    ASSERT_TRUE(run(R"(
        assert(s:receive("*l") == "WELCOME 1")
        local a = s:recv_block()
        local b = s:recv_block_next() or s:recv_block()
        result = tostring(a) .. "," .. tostring(b) .. "," .. tostring(s:recv_block_next())
        s:close()
    )"));
    EXPECT_EQ(text("result"), "first,second,nil");
}

TEST_F(BlockSocketTest, BadFramesAndVanishingPeersAreErrorsThatCloseTheSocket) {
    PeerFraming f(9, 0);
    // Unpacks to 1048576 zeros, eight times the limit, from a frame that is itself well within it.
    std::string bomb(kBlockMaxSize * 8, '\0');
    std::vector<unsigned char> packed(compressBound(bomb.size()));
    uLongf packedLength = packed.size();
    compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(bomb.data()), bomb.size());
    std::string zipped(reinterpret_cast<char*>(packed.data()), packedLength);
    std::string half = f.block(0, "a block cut in two");
    // The whole block is 24 bytes (6 + 18), so the client gets the header and 4 payload bytes
    // before the peer leaves.
    half.resize(10);
    struct {
        const char* name;
        std::string bytes;
        bool hangUp; // the peer closes after writing
        const char* result;
    } cases[] = {
        {"length below 6", f.block(0, "ok") + header(3, 0), false, "ok|bad block length|true"},
        {"length over the limit", header(kBlockMaxSize + 1, 0), false, "|bad block length|true"},
        {"cipher refused", f.block(0, "ok") + header(11, 0x80) + "abcde", false, "ok|bad block cipher|true"},
        {"not zlib", header(10, 0x8000) + "junk", false, "|bad block data|true"},
        {"zip bomb", header(uint32_t(6 + zipped.size()), 0x8000) + zipped, false, "|bad block data|true"},
        {"peer leaves mid-block", half, true, "|closed|true"},
        {"peer leaves after two blocks", f.block(0x80, "one") + f.block(0x8080, "two"), true, "one,two|closed|true"},
    };
    for (auto& c : cases) {
        LoopbackPeer peer([&](int fd) {
            LoopbackPeer::writeAll(fd, c.bytes);
            if (!c.hangUp) holdUntilClosed(fd);
        });
        connectTo(peer.port());
        // The peer may already have written, but nothing is read from the socket before the first
        // recv_block, so the key is in place in time.
        ASSERT_TRUE(run("s:set_recv_seed(9)"));
        // The result reads as blocks, error, closed: "ok|bad block length|true" means that "ok"
        // was delivered before the error and that getfd then gave -1. Blocks received ahead of a
        // failure must not be lost.
        ASSERT_TRUE(run(kDrain)) << c.name;
        EXPECT_EQ(text("result"), c.result) << c.name;
        // The error does not turn into empty blocks afterwards.
        ASSERT_TRUE(run("local b, e = s:recv_block() again = tostring(b) .. '|' .. tostring(e)"));
        // An empty block with no error would print as "|nil", while a proper failure starts with
        // "nil|".
        EXPECT_NE(text("again").substr(0, 4), "|nil") << c.name;
        EXPECT_EQ(text("again").substr(0, 4), "nil|") << c.name;
        run("s:close()");
    }
}

TEST_F(BlockSocketTest, TimeOutsAreNotErrors) {
    std::atomic<bool> go{false};
    LoopbackPeer peer([&](int fd) {
        PeerFraming f(0, 0);
        std::string b = f.block(0, "late");
        // Only the 4 length bytes of a 10-byte block go out, so the client has to keep a partial
        // header across its time-outs.
        LoopbackPeer::writeAll(fd, b.substr(0, 4));
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        LoopbackPeer::writeAll(fd, b.substr(4));
        holdUntilClosed(fd);
    });
    connectTo(peer.port(), 0.05);
    // The first call may return as soon as the 4 bytes arrive; the second finds nothing new and
    // has to wait. Both give nil with no error.
    ASSERT_TRUE(run(R"(
        local t = socket.gettime()
        local b, e, p = s:recv_block()
        assert(b == nil and e == nil and p == nil)
        assert(s:recv_block() == nil)
        waited = socket.gettime() - t
    )"));
    // The limit sits a little under the 0.05 second time-out to allow for timer inaccuracy.
    EXPECT_GE(number("waited"), 0.04); // the second call waited its time-out
    go = true;
    ASSERT_TRUE(run("s:settimeout(2) result = s:recv_block() s:close()"));
    EXPECT_EQ(text("result"), "late");
}

TEST_F(BlockSocketTest, APeerThatStopsReadingTimesTheSenderOutMidBlock) {
    std::atomic<bool> done{false};
    // The peer accepts and never reads, and its 4096-byte receive buffer makes the client's writes
    // stall early.
    LoopbackPeer peer(
        [&](int fd) {
            while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            (void)fd;
        },
        4096);
    connectTo(peer.port(), 0.2);
    // With flags 0 each block is 65542 bytes on the wire, and 2000 of them are over 130 MB, more
    // than the socket buffers should take. The third result counts the bytes of the unfinished
    // block, so adding it must match the sent count. Unlike a receive time-out, this one closes
    // the socket, since another block would land in the middle of the cut one.
    ASSERT_TRUE(run(R"(
        local parts = {}
        for i = 1, 65536 do parts[i] = string.char(math.random(0, 255)) end
        local payload = table.concat(parts)
        local total, err, partial = 0, nil, nil
        for i = 1, 2000 do
            local n, e, sent = s:send_block(payload, 0)
            if not n then err, partial = e, sent break end
            total = total + n
        end
        total = total + (partial or 0)
        local _, sentStat = s:getstats()
        result = tostring(err) .. "|" .. tostring(partial < 65536 + 6) .. "|" .. tostring(sentStat == total)
                 .. "|" .. tostring(s:getfd() == -1)
    )"));
    // Lets the peer's loop end; its destructor would otherwise wait for the thread.
    done = true;
    EXPECT_EQ(text("result"), "timeout|true|true|true");
}

TEST_F(BlockSocketTest, APeerThatLeavesWhileWeWriteEndsTheBlockWithAnError) {
    LoopbackPeer peer([&](int fd) {
        LoopbackPeer::readSome(fd, 100);
        linger l{1, 0}; // reset, so the sender's next write fails at once
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    });
    connectTo(peer.port());
    // The pause between sends gives the reset time to arrive, so a later write meets it. Even then
    // the third result must be a number, the count of bytes that went out.
    ASSERT_TRUE(run(R"(
        local parts = {}
        for i = 1, 100000 do parts[i] = string.char(math.random(0, 255)) end
        local payload = table.concat(parts)
        for i = 1, 500 do
            local n, e, sent = s:send_block(payload)
            if not n then result = e .. "|" .. type(sent) .. "|" .. tostring(s:getfd() == -1) break end
            socket.sleep(0.002)
        end
    )"));
    EXPECT_EQ(text("result"), "closed|number|true");
}

TEST_F(BlockSocketTest, OnlyConnectedClientsAndRightArgumentsAreTaken) {
    // Filled by the peer's thread, so it is read only after peer.reset() has joined that thread.
    // It is declared first so that it outlives the peer.
    std::string written;
    // Twelve bytes are exactly one block: 6 of header and the 6 of "abcdef".
    auto peer = std::make_unique<LoopbackPeer>([&](int fd) { written = LoopbackPeer::readSome(fd, 12); });
    connectTo(peer->port());
    EXPECT_NE(errorOf("s.send_block(socket.tcp(), 'x')").find("tcp{client} expected"), std::string::npos);
    EXPECT_NE(errorOf("s.recv_block({})").find("tcp{client} expected"), std::string::npos);
    EXPECT_NE(errorOf("s.set_send_seed(io.stdout, 1)").find("tcp{client} expected"), std::string::npos);
    EXPECT_NE(errorOf("s:set_send_seed('seven')").find("number expected"), std::string::npos);
    // Seeds must be whole numbers, whereas the flags below accept a fraction and drop it.
    EXPECT_NE(errorOf("s:set_recv_seed(1.5)").find("integer expected"), std::string::npos);
    EXPECT_NE(errorOf("s:set_recv_seed()").find("number expected"), std::string::npos);
    EXPECT_NE(errorOf("s:send_block('x', {})").find("number expected"), std::string::npos);
    EXPECT_NE(errorOf("s:send_block(nil)").find("string expected"), std::string::npos);
    // An oversized block writes nothing, so the connection stays usable.
    ASSERT_TRUE(run(R"(
        local n, e, sent = s:send_block(string.rep("x", 131067))
        assert(n == nil and e == "block too large" and sent == 0)
        assert(s:send_block("abcdef", 0x10000 + 3.7) == 12)   -- truncated; only the low 16 bits are the flag word
        assert(select("#", s:send_block("", 1e300)) == 3)       -- no conversion trouble for huge numbers
    )"));
    ASSERT_TRUE(run("s:close()"));
    peer.reset();
    // Had the refused block written anything, those bytes would come first and this comparison
    // would fail.
    EXPECT_EQ(written, header(12, 3) + "abcdef");
}

TEST_F(BlockSocketTest, BlockStatesGoWithTheirSocket) {
    // Counts entries in the registry table that holds the block states. Two collections are needed
    // because an object with a finalizer can stay a key in a weak table until the cycle after its
    // finalizer ran. The client connects to a listener that never accepts, which works because the
    // backlog completes the connection, so no peer thread is needed.
    ASSERT_TRUE(run(R"(
        local function count()
            collectgarbage() collectgarbage()
            local t, n = debug.getregistry()["elf.block_states"], 0
            for _ in pairs(t or {}) do n = n + 1 end
            return n
        end
        local srv = socket.bind("127.0.0.1", 0)
        local before = count()
        do
            local ip, p = srv:getsockname()
            local c = assert(socket.connect(ip, p))
            c:set_send_seed(3)
            assert(count() == before + 1)
            c:close()
        end
        assert(count() == before, "state of a dropped socket kept")
        srv:close()
    )"));
}

} // namespace
