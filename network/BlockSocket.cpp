#include "network/BlockSocket.h"
#include "lua/SocketScripts.h"
#include "network/BlockData.h"
#include <lua.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <vector>

// The socket library's objects are opaque to us: the block states live in an
// object of our own, found through a weak-keyed table from the socket, and all
// I/O goes through the socket's stock methods or its descriptor.

namespace {

const char* const kClientClass = "tcp{client}";
const char* const kStatesKey = "elf.block_states"; // socket -> BlockPair, weak keys
const char* const kPairClass = "elf.block_pair";

constexpr size_t kPiece = 8192; // largest single read or write

struct BlockPair {
    block_state send;
    block_state recv;
};

void checkClient(lua_State* L) {
    bool ok = false;
    if (lua_touserdata(L, 1) && lua_getmetatable(L, 1)) {
        lua_getfield(L, LUA_REGISTRYINDEX, kClientClass);
        ok = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
    }
    if (!ok) luaL_argerror(L, 1, "tcp{client} expected");
}

// The socket's block states, made clean at first use.
BlockPair* pairOf(lua_State* L) {
    checkClient(L);
    lua_getfield(L, LUA_REGISTRYINDEX, kStatesKey);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kStatesKey);
    }
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    BlockPair* pair = static_cast<BlockPair*>(lua_touserdata(L, -1));
    if (!pair) {
        lua_pop(L, 1);
        pair = static_cast<BlockPair*>(lua_newuserdata(L, sizeof(BlockPair)));
        luaL_newmetatable(L, kPairClass); // no methods: only marks what it is
        lua_setmetatable(L, -2);
        block_clean_data(&pair->send);
        block_clean_data(&pair->recv);
        lua_pushvalue(L, 1);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_pop(L, 2);
    return pair;
}

// s:name(...) with the arguments already pushed; leaves `results` values.
void callMethod(lua_State* L, const char* name, int nargs, int results) {
    lua_getfield(L, 1, name);
    lua_pushvalue(L, 1);
    if (nargs) {
        lua_insert(L, -2 - nargs);
        lua_insert(L, -2 - nargs);
    }
    lua_call(L, nargs + 1, results);
}

void closeSocket(lua_State* L) {
    int top = lua_gettop(L);
    callMethod(L, "close", 0, 0);
    lua_settop(L, top);
}

unsigned char* decodeArea() {
    static thread_local std::vector<unsigned char> area(kBlockMaxSize);
    return area.data();
}

// The socket library's words for the usual failures.
const char* errorText(int err) {
    switch (err) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
        return "timeout";
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
    case EBADF:
    case ENOTCONN:
        return "closed";
    case ECONNREFUSED:
        return "connection refused";
    default:
        return std::strerror(err);
    }
}

int pushBlockFailure(lua_State* L, const char* message) {
    closeSocket(L);
    lua_pushnil(L);
    lua_pushstring(L, message);
    lua_pushnil(L);
    return 3;
}

// Maps a negative decode outcome to its message.
const char* decodeFailure(int outcome) {
    switch (outcome) {
    case kBlockBadLength:
        return "bad block length";
    case kBlockBadCipher:
        return "bad block cipher";
    default:
        return "bad block data";
    }
}

int sendBlock(lua_State* L) {
    BlockPair* pair = pairOf(L);
    size_t length = 0;
    const char* data = luaL_checklstring(L, 2, &length);
    lua_Number flagNumber = std::trunc(luaL_optnumber(L, 3, 0));
    // Out-of-range numbers (and NaN) would not convert: they select nothing.
    if (!(flagNumber > -9.0e18 && flagNumber < 9.0e18)) flagNumber = 0;
    unsigned flags = unsigned(static_cast<long long>(flagNumber) & 0xFFFF);
    if (length == 0) {
        lua_pushinteger(L, 0);
        lua_pushnil(L);
        lua_pushnil(L);
        return 3;
    }
    size_t total = 0;
    const unsigned char* block = block_send_data(&pair->send, flags, data, length, &total);
    if (!block) {
        lua_pushnil(L);
        lua_pushliteral(L, "block too large");
        lua_pushinteger(L, 0);
        return 3;
    }
    lua_settop(L, 1);
    lua_pushlstring(L, reinterpret_cast<const char*>(block), total); // 2: the block
    size_t sent = 0;
    while (sent < total) {
        size_t last = sent + kPiece < total ? sent + kPiece : total;
        // The stock send honours the time-out and counts what it wrote.
        lua_pushvalue(L, 2);
        lua_pushinteger(L, lua_Integer(sent + 1));
        lua_pushinteger(L, lua_Integer(last));
        callMethod(L, "send", 3, 3);
        if (lua_isnil(L, -3)) {
            size_t done = size_t(lua_tointeger(L, -1));
            if (done > sent) sent = done;
            lua_pushvalue(L, -2);
            lua_replace(L, 2); // the error text
            lua_settop(L, 2);
            // Half a block on the wire would make the peer read the next
            // header as payload: the connection is unusable.
            closeSocket(L);
            lua_pushnil(L);
            lua_pushvalue(L, 2);
            lua_pushinteger(L, lua_Integer(sent));
            return 3;
        }
        sent = last;
        lua_pop(L, 3);
    }
    lua_pushinteger(L, lua_Integer(sent));
    lua_pushnil(L);
    lua_pushnil(L);
    return 3;
}

// Reads once from the socket into the receive state: first whatever the stock
// methods buffered (a line read before the first block), else what the socket
// has, waiting at most its time-out. Returns the error text, or null.
const char* readOnce(lua_State* L, BlockPair* pair, std::string& errorHolder) {
    size_t room = block_free_space(&pair->recv);
    if (room == 0) return nullptr;
    size_t want = room < kPiece ? room : kPiece;
    int top = lua_gettop(L);

    callMethod(L, "dirty", 0, 1);
    bool buffered = lua_toboolean(L, -1) != 0;
    lua_settop(L, top);
    if (buffered) {
        callMethod(L, "gettimeout", 0, 2);
        lua_Number block = luaL_optnumber(L, -2, -1), whole = luaL_optnumber(L, -1, -1);
        lua_settop(L, top);
        lua_pushnumber(L, 0);
        callMethod(L, "settimeout", 1, 0);
        lua_pushinteger(L, lua_Integer(want));
        callMethod(L, "receive", 1, 3);
        size_t n = 0;
        const char* bytes = lua_tolstring(L, -3, &n);
        if (!bytes) bytes = lua_tolstring(L, -1, &n);
        const char* err = lua_isnil(L, -3) ? lua_tostring(L, -2) : nullptr;
        if (err && std::strcmp(err, "timeout") != 0) errorHolder = err;
        if (bytes && n && n <= block_free_space(&pair->recv)) {
            // Appends only; the caller decodes.
            std::memcpy(pair->recv.data + pair->recv.count, bytes, n);
            pair->recv.count += uint32_t(n);
        }
        lua_settop(L, top);
        lua_pushnumber(L, block);
        lua_pushliteral(L, "b");
        callMethod(L, "settimeout", 2, 0);
        lua_pushnumber(L, whole);
        lua_pushliteral(L, "t");
        callMethod(L, "settimeout", 2, 0);
        lua_settop(L, top);
        return errorHolder.empty() ? nullptr : errorHolder.c_str();
    }

    callMethod(L, "getfd", 0, 1);
    int fd = int(lua_tointeger(L, -1));
    callMethod(L, "gettimeout", 0, 2);
    lua_Number block = luaL_optnumber(L, -2, -1), whole = luaL_optnumber(L, -1, -1);
    lua_settop(L, top);
    if (fd < 0) return "closed";
    double wait = block;
    if (whole >= 0 && (wait < 0 || whole < wait)) wait = whole;
    int waitMs = wait < 0 ? -1 : int(std::ceil(wait * 1000));

    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
        ready = poll(&p, 1, waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return "timeout";
    if (ready < 0) return errorText(errno);

    unsigned char buffer[kPiece];
    ssize_t got;
    do {
        got = recv(fd, buffer, want, 0);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return "closed";
    if (got < 0) return errorText(errno);
    std::memcpy(pair->recv.data + pair->recv.count, buffer, size_t(got));
    pair->recv.count += uint32_t(got);

    callMethod(L, "getstats", 0, 3);
    lua_Number received = lua_tonumber(L, -3), sentStat = lua_tonumber(L, -2), age = lua_tonumber(L, -1);
    lua_settop(L, top);
    lua_pushnumber(L, received + lua_Number(got));
    lua_pushnumber(L, sentStat);
    lua_pushnumber(L, age);
    callMethod(L, "setstats", 3, 0);
    lua_settop(L, top);
    return nullptr;
}

// Decodes the next block held in the receive state and pushes the three
// results; `readError` is what the socket reported on this call, if anything.
int pushNext(lua_State* L, BlockPair* pair, const char* readError) {
    size_t length = 0;
    unsigned char* out = decodeArea();
    int outcome = block_recv_data(&pair->recv, nullptr, 0, out, &length);
    if (outcome < 0) return pushBlockFailure(L, decodeFailure(outcome));
    if (outcome == 1) {
        const char* block = reinterpret_cast<const char*>(out);
        if (readError) {
            lua_pushnil(L);
            lua_pushstring(L, readError);
            lua_pushlstring(L, block, length);
        } else {
            lua_pushlstring(L, block, length);
            lua_pushnil(L);
            lua_pushnil(L);
        }
        return 3;
    }
    // No complete block. A time-out only means "not yet"; anything else means
    // the peer is gone or the socket broke.
    if (readError && std::strcmp(readError, "timeout") != 0) {
        std::string message = readError;
        return pushBlockFailure(L, message.c_str());
    }
    lua_pushnil(L);
    lua_pushnil(L);
    lua_pushnil(L);
    return 3;
}

int recvBlock(lua_State* L) {
    BlockPair* pair = pairOf(L);
    lua_settop(L, 1);
    // A block completed by an earlier read comes before reading more.
    {
        size_t length = 0;
        unsigned char* out = decodeArea();
        int outcome = block_recv_data(&pair->recv, nullptr, 0, out, &length);
        if (outcome < 0) return pushBlockFailure(L, decodeFailure(outcome));
        if (outcome == 1) {
            lua_pushlstring(L, reinterpret_cast<const char*>(out), length);
            lua_pushnil(L);
            lua_pushnil(L);
            return 3;
        }
    }
    std::string holder;
    const char* err = readOnce(L, pair, holder);
    std::string error = err ? err : "";
    return pushNext(L, pair, err ? error.c_str() : nullptr);
}

int recvBlockNext(lua_State* L) {
    BlockPair* pair = pairOf(L);
    lua_settop(L, 1);
    return pushNext(L, pair, nullptr);
}

int32_t checkSeed(lua_State* L) {
    lua_Number n = luaL_checknumber(L, 2);
    if (n != std::floor(n) || n < -2147483648.0 || n > 4294967295.0) luaL_argerror(L, 2, "integer expected");
    return int32_t(uint32_t(static_cast<long long>(n)));
}

int setSendSeed(lua_State* L) {
    BlockPair* pair = pairOf(L);
    block_set_seed(&pair->send, checkSeed(L));
    return 0;
}

int setRecvSeed(lua_State* L) {
    BlockPair* pair = pairOf(L);
    block_set_seed(&pair->recv, checkSeed(L));
    return 0;
}

} // namespace

int BlockSocket::addMethods(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kClientClass);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    lua_getfield(L, -1, "__index");
    if (lua_istable(L, -1)) {
        static const luaL_Reg methods[] = {
            {"send_block", sendBlock},         {"recv_block", recvBlock},       {"recv_block_next", recvBlockNext},
            {"set_send_seed", setSendSeed},    {"set_recv_seed", setRecvSeed},  {nullptr, nullptr},
        };
        for (const luaL_Reg* m = methods; m->name; ++m) {
            lua_pushcfunction(L, m->func);
            lua_setfield(L, -2, m->name);
        }
    }
    lua_pop(L, 2);
    return 0;
}

void BlockSocket::install() { SocketScripts::addCoreExtension(BlockSocket::addMethods); }
