// luacurl: the script binding of libcurl's easy interface.
//
//   local c = curl.new()
//   c:setopt(curl.OPT_URL, url)            -> true | nil, message, code
//   c:setopt(curl.OPT_WRITEFUNCTION, function(data, buffer) ... return #buffer end)
//   c:setopt(curl.OPT_HTTPHEADER, "A: 1", "B: 2")
//   c:perform()                            -> true | nil, message, code
//   c:getinfo(curl.INFO_RESPONSE_CODE)     -> number | text | list | nil, message, code
//   c:close()
//   curl.escape(s), curl.unescape(s)
//
// OPT_<name> and INFO_<name> hold libcurl's own CURLOPT_<name> and
// CURLINFO_<name> numbers. Each callback gets the value of its OPT_*DATA
// option first. An error raised inside a callback stops the transfer and is
// raised again by perform once libcurl has returned (a script error must not
// unwind through libcurl's frames).
#include "lua/Lua_extends.h"
#include <curl/curl.h>
#include <lua.hpp>

#include <cstring>
#include <string>

namespace {

// Registry name of the metatable. luaL_checkudata compares against it, so userdata of another kind
// raises an error instead of being read as a Handle.
const char* const kHandleType = "luacurl.handle";

// Which option stores which script value in the handle's environment table.
enum Slot {
    // Values are integer keys in the environment table, written and read with lua_rawseti and
    // lua_rawgeti.
    kWriteFunction = 1,
    kWriteData,
    kReadFunction,
    kReadData,
    kHeaderFunction,
    kHeaderData,
    kProgressFunction,
    kProgressData,
};

// Lives inside a Lua userdata block, so Lua owns the memory while closeHandle releases what the
// fields point to. A null curl means closed; a non-null L means a transfer is running.
struct Handle {
    CURL* curl = nullptr;
    lua_State* L = nullptr;        // the state of the running perform
    bool failed = false;           // a callback raised an error (its message is in the error slot)
    curl_slist* lists[8] = {};     // string lists handed to libcurl, freed when replaced or closed
    // Runs parallel to lists: listOptions[i] has a meaning only while lists[i] is not null.
    CURLoption listOptions[8] = {};
    // libcurl writes its message here; handlePerform attaches the buffer just for the length of a
    // transfer.
    char error[CURL_ERROR_SIZE];
};

// Shares the environment table with the Slot keys 1 to 8, so it must stay outside their range.
const int kErrorSlot = 100;

// Raises a Lua error instead of returning null. Methods that must accept a closed handle (close,
// __gc, __tostring) call luaL_checkudata themselves.
Handle* checkHandle(lua_State* L, int index = 1) {
    auto* h = static_cast<Handle*>(luaL_checkudata(L, index, kHandleType));
    if (!h->curl) luaL_error(L, "attempt to use closed curl object");
    return h;
}

// Returns the number of values pushed, so a binding can return its result directly. An empty
// detail, such as an error buffer libcurl left untouched, falls back to libcurl's general text for
// the code.
int pushFailure(lua_State* L, CURLcode code, const char* detail = nullptr) {
    lua_pushnil(L);
    lua_pushstring(L, detail && *detail ? detail : curl_easy_strerror(code));
    lua_pushinteger(L, code);
    return 3;
}

// Call this only once libcurl can no longer read the lists; it holds pointers to them, not copies.
void freeLists(Handle* h) {
    for (int i = 0; i < 8; ++i) {
        if (h->lists[i]) curl_slist_free_all(h->lists[i]);
        h->lists[i] = nullptr;
        h->listOptions[i] = CURLoption(0);
    }
}

// The cleanup comes first because the curl handle may still refer to the lists. A second call
// finds null pointers and does nothing.
void closeHandle(Handle* h) {
    if (h->curl) curl_easy_cleanup(h->curl);
    h->curl = nullptr;
    freeLists(h);
}

// The handle's environment table (slot -> value) is at the top afterwards.
void pushSlots(lua_State* L, int handleIndex) { lua_getfenv(L, handleIndex); }

// ---------------------------------------------------------------- callbacks

// Calls the function in `fnSlot` with the value in `dataSlot` and `nargs`
// further arguments already on the stack; leaves one result. False when the
// function raised an error (kept for perform).
bool callScript(Handle* h, int fnSlot, int dataSlot, int nargs) {
    lua_State* L = h->L;
    // The stack height below the arguments: with 5 values on the stack and nargs 1, base is 4. The
    // result ends up at base + 1.
    int base = lua_gettop(L) - nargs;
    lua_pushlightuserdata(L, h);
    lua_rawget(L, LUA_REGISTRYINDEX); // the handle's userdata, kept there while performing
    pushSlots(L, -1);
    lua_rawgeti(L, -1, fnSlot);
    lua_rawgeti(L, -2, dataSlot);
    // Above the arguments lie userdata, environment, function and data. The first removal takes
    // out the environment, the second the userdata.
    lua_remove(L, -3);
    lua_remove(L, -3);
    // stack: args... fn data
    lua_insert(L, base + 1);
    // With one argument the order goes from "arg fn data" to "data arg fn" and, with this second
    // insert, to "fn data arg". The data value thus counts as an argument in the call, hence nargs
    // + 1.
    lua_insert(L, base + 1);
    // stack: fn data args...
    if (lua_pcall(L, nargs + 1, 1, 0) != 0) {
        h->failed = true;
        lua_pushlightuserdata(L, h);
        lua_rawget(L, LUA_REGISTRYINDEX);
        pushSlots(L, -1);
        // The stack ends in error value, userdata, environment, so -3 is the error value. It is
        // stored as it is, so an error raised with a table reaches the caller of perform as that
        // table.
        lua_pushvalue(L, -3);
        lua_rawseti(L, -2, kErrorSlot);
        // Drops the arguments too, so after a failure the stack is as it was before the callback
        // pushed them.
        lua_settop(L, base);
        return false;
    }
    return true;
}

// Shared by the write and header callbacks. libcurl goes on only when the returned count equals
// total, so a refusal must be a different number: 0 normally, but 1 when total is 0.
size_t takeBytes(Handle* h, int fnSlot, int dataSlot, const char* data, size_t total) {
    lua_State* L = h->L;
    int top = lua_gettop(L);
    lua_pushlstring(L, data, total);
    if (!callScript(h, fnSlot, dataSlot, 1)) return total == 0 ? 1 : 0; // any other count aborts
    size_t taken = total;                                              // no answer: all taken
    // Numeric strings count as numbers here. Any other answer, false included, leaves taken at
    // total and the transfer goes on.
    if (lua_isnumber(L, -1)) {
        double v = lua_tonumber(L, -1);
        // The range is checked before the cast, as a negative or huge double does not fit size_t.
        // With total 100, an answer of 100 continues, 40 is passed on and stops the transfer as a
        // short write, and 150 or -1 becomes 101 and then 0 on the next line.
        taken = (v >= 0 && v <= static_cast<double>(total)) ? static_cast<size_t>(v) : total + 1;
        if (taken > total) taken = total == 0 ? 1 : 0;
    }
    lua_settop(L, top);
    return taken;
}

// user is the Handle that setCallback registered. The script's own data value is fetched from its
// slot by callScript.
size_t onWrite(char* data, size_t size, size_t count, void* user) {
    return takeBytes(static_cast<Handle*>(user), kWriteFunction, kWriteData, data, size * count);
}

// libcurl hands over one complete header line per call, not zero-terminated, so the length has to
// travel with it.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    return takeBytes(static_cast<Handle*>(user), kHeaderFunction, kHeaderData, data, size * count);
}

// Asks the script for up to size * count bytes of upload data and copies them into libcurl's
// buffer. The script receives its data value and then the room in bytes.
size_t onRead(char* buffer, size_t size, size_t count, void* user) {
    auto* h = static_cast<Handle*>(user);
    lua_State* L = h->L;
    int top = lua_gettop(L);
    size_t room = size * count;
    lua_pushnumber(L, static_cast<double>(room));
    if (!callScript(h, kReadFunction, kReadData, 1)) return CURL_READFUNC_ABORT;
    size_t len = 0;
    // lua_type is used because lua_isstring would accept numbers as well. A result that is not a
    // string leaves len at 0 and ends the upload.
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &len) : nullptr;
    if (len > room) {
        // Cutting the text would lose data without a word.
        h->failed = true;
        // Clears the oversized result first; len and room are already in C variables for the
        // message.
        lua_settop(L, top);
        lua_pushlightuserdata(L, h);
        lua_rawget(L, LUA_REGISTRYINDEX);
        pushSlots(L, -1);
        lua_pushfstring(L, "read function returned %d bytes, at most %d asked", static_cast<int>(len),
                        static_cast<int>(room));
        lua_rawseti(L, -2, kErrorSlot);
        lua_settop(L, top);
        return CURL_READFUNC_ABORT;
    }
    // The copy must come before lua_settop, since the string may be collected once it has left the
    // stack.
    if (text && len) std::memcpy(buffer, text, len);
    lua_settop(L, top);
    return len; // nil or "" ends the upload
}

// The script sees its data value, then download total, download so far, upload total and upload so
// far. libcurl calls this only while OPT_NOPROGRESS is 0.
int onProgress(void* user, double dltotal, double dlnow, double ultotal, double ulnow) {
    auto* h = static_cast<Handle*>(user);
    lua_State* L = h->L;
    int top = lua_gettop(L);
    lua_pushnumber(L, dltotal);
    lua_pushnumber(L, dlnow);
    lua_pushnumber(L, ultotal);
    lua_pushnumber(L, ulnow);
    // A non-zero result makes libcurl stop, after which perform raises the stored error.
    if (!callScript(h, kProgressFunction, kProgressData, 4)) return 1;
    int abort = 0;
    // true or a non-zero number stops the transfer; nil and other types let it go on.
    if (lua_isboolean(L, -1)) abort = lua_toboolean(L, -1);
    else if (lua_isnumber(L, -1)) abort = lua_tonumber(L, -1) != 0;
    lua_settop(L, top);
    return abort;
}

// ---------------------------------------------------------------- setopt

struct CallbackOption {
    // Ties a pair of libcurl options to the two slots holding the script's function and data
    // value.
    CURLoption function, data;
    int functionSlot, dataSlot;
};

// handleSetopt searches this table. A new row also needs its own branch in setCallback, whose last
// branch takes whatever is left to be the progress callback.
const CallbackOption kCallbacks[] = {
    {CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA, kWriteFunction, kWriteData},
    {CURLOPT_READFUNCTION, CURLOPT_READDATA, kReadFunction, kReadData},
    {CURLOPT_HEADERFUNCTION, CURLOPT_HEADERDATA, kHeaderFunction, kHeaderData},
    {CURLOPT_PROGRESSFUNCTION, CURLOPT_PROGRESSDATA, kProgressFunction, kProgressData},
};

// The script function goes into its slot and libcurl gets the matching C callback, with the Handle
// as its data pointer. A nil argument takes both out again.
CURLcode setCallback(lua_State* L, Handle* h, const CallbackOption& cb) {
    bool clear = lua_isnoneornil(L, 3);
    if (!clear) luaL_checktype(L, 3, LUA_TFUNCTION);
    pushSlots(L, 1);
    lua_pushvalue(L, 3);
    lua_rawseti(L, -2, cb.functionSlot);
    lua_pop(L, 1);
    CURLcode code = CURLE_OK;
    // curl_easy_setopt is variadic and cannot convert its argument. The conditional gives nullptr
    // the type of its other operand, so libcurl reads the pointer type it expects.
    if (cb.function == CURLOPT_WRITEFUNCTION) {
        code = curl_easy_setopt(h->curl, CURLOPT_WRITEFUNCTION, clear ? nullptr : onWrite);
        if (code == CURLE_OK) code = curl_easy_setopt(h->curl, CURLOPT_WRITEDATA, clear ? nullptr : h);
    } else if (cb.function == CURLOPT_HEADERFUNCTION) {
        code = curl_easy_setopt(h->curl, CURLOPT_HEADERFUNCTION, clear ? nullptr : onHeader);
        if (code == CURLE_OK) code = curl_easy_setopt(h->curl, CURLOPT_HEADERDATA, clear ? nullptr : h);
    } else if (cb.function == CURLOPT_READFUNCTION) {
        code = curl_easy_setopt(h->curl, CURLOPT_READFUNCTION, clear ? nullptr : onRead);
        if (code == CURLE_OK) code = curl_easy_setopt(h->curl, CURLOPT_READDATA, clear ? nullptr : h);
    } else {
        code = curl_easy_setopt(h->curl, CURLOPT_PROGRESSFUNCTION, clear ? nullptr : onProgress);
        if (code == CURLE_OK) code = curl_easy_setopt(h->curl, CURLOPT_PROGRESSDATA, clear ? nullptr : h);
    }
    return code;
}

// Builds one string list from argument 3 onwards, or from a single table, and hands it to libcurl.
// On success the handle owns the list; on the failures returned here it has been freed.
CURLcode setList(lua_State* L, Handle* h, CURLoption option) {
    curl_slist* list = nullptr;
    int n = lua_gettop(L);
    for (int i = 3; i <= n; ++i) {
        // A table counts only as the sole value; next to further arguments it reaches
        // luaL_checkstring and raises an error.
        if (i == 3 && n == 3 && lua_istable(L, 3)) { // a table of texts is taken too
            for (int k = 1;; ++k) {
                lua_rawgeti(L, 3, k);
                // The first nil ends the table, so { "A: 1", nil, "B: 2" } gives one entry.
                if (lua_isnil(L, -1)) {
                    lua_pop(L, 1);
                    break;
                }
                // Works on the stack copy, so a number in the script's table is not turned into a
                // string there. Values that are neither text nor number are skipped.
                const char* s = lua_tostring(L, -1);
                if (s) {
                    // Returns null on failure and leaves the list as it was. Assigning straight to
                    // list would lose the only pointer to the entries so far.
                    curl_slist* grown = curl_slist_append(list, s);
                    if (!grown) {
                        curl_slist_free_all(list);
                        return CURLE_OUT_OF_MEMORY;
                    }
                    list = grown;
                }
                lua_pop(L, 1);
            }
            break;
        }
        // Skipped nils make setopt(option, nil) end with an empty list, which clears the option
        // below.
        if (lua_isnil(L, i)) continue;
        const char* s = luaL_checkstring(L, i);
        curl_slist* grown = curl_slist_append(list, s);
        if (!grown) {
            curl_slist_free_all(list);
            return CURLE_OUT_OF_MEMORY;
        }
        list = grown;
    }
    // libcurl copies no entries but keeps this pointer, so the list has to outlive the call. A
    // null list resets the option.
    CURLcode code = curl_easy_setopt(h->curl, option, list);
    if (code != CURLE_OK) {
        curl_slist_free_all(list);
        return code;
    }
    // Keep the new list for as long as libcurl may read it; drop the old one.
    int slot = -1;
    // Reuse the slot that already holds this option, so that an option occupies at most one. If
    // OPT_HTTPHEADER is in slot 0 and OPT_QUOTE in slot 1, setting OPT_HTTPHEADER again replaces
    // slot 0.
    for (int i = 0; i < 8; ++i)
        if (h->lists[i] && h->listOptions[i] == option) slot = i;
    if (slot < 0)
        for (int i = 0; i < 8 && slot < 0; ++i)
            if (!h->lists[i]) slot = i;
    if (slot < 0) { // more list options than slots: refuse rather than leak or free in use
        // Makes libcurl forget the list before it is freed.
        curl_easy_setopt(h->curl, option, static_cast<curl_slist*>(nullptr));
        curl_slist_free_all(list);
        return CURLE_OUT_OF_MEMORY;
    }
    // By now libcurl points at the new list, so the old one is no longer read. Freeing it before
    // the setopt above would leave libcurl with a dangling pointer if that call failed.
    if (h->lists[slot]) curl_slist_free_all(h->lists[slot]);
    // An empty list stores null here, which marks the slot as free again.
    h->lists[slot] = list;
    h->listOptions[slot] = option;
    return CURLE_OK;
}

// Callback options are matched first because they need the slots. For the rest, libcurl's own
// option table tells which C type the value must have.
int handleSetopt(lua_State* L) {
    Handle* h = checkHandle(L);
    auto option = static_cast<CURLoption>(luaL_checkinteger(L, 2));
    for (const CallbackOption& cb : kCallbacks) {
        if (option == cb.function) {
            CURLcode code = setCallback(L, h, cb);
            if (code != CURLE_OK) return pushFailure(L, code);
            lua_pushboolean(L, 1);
            return 1;
        }
        // The value stays in the environment table and is not given to libcurl, whose data pointer
        // has to be the Handle. It can therefore be set before or after the function.
        if (option == cb.data) {
            pushSlots(L, 1);
            lua_pushvalue(L, 3);
            lua_rawseti(L, -2, cb.dataSlot);
            lua_pop(L, 1);
            lua_pushboolean(L, 1);
            return 1;
        }
    }
    // Gives null for a number that libcurl does not know as an option.
    const curl_easyoption* info = curl_easy_option_by_id(option);
    if (!info) return pushFailure(L, CURLE_UNKNOWN_OPTION);
    CURLcode code = CURLE_OK;
    switch (info->type) {
    case CURLOT_LONG:
    case CURLOT_VALUES: {
        // Booleans are taken as 1 and 0. The value must end up as a long, because libcurl reads
        // exactly that type from the variadic call.
        long v = lua_isboolean(L, 3) ? lua_toboolean(L, 3) : static_cast<long>(luaL_checknumber(L, 3));
        code = curl_easy_setopt(h->curl, option, v);
        break;
    }
    case CURLOT_OFF_T:
        // The cast matters for the same reason: curl_off_t may be wider than long. A script number
        // held as a double is exact only up to 2^53.
        code = curl_easy_setopt(h->curl, option, static_cast<curl_off_t>(luaL_checknumber(L, 3)));
        break;
    case CURLOT_STRING:
        // libcurl keeps its own copy of every string option.
        code = curl_easy_setopt(h->curl, option, lua_isnoneornil(L, 3) ? nullptr : luaL_checkstring(L, 3));
        break;
    case CURLOT_SLIST:
        code = setList(L, h, option);
        break;
    case CURLOT_BLOB: {
        size_t len = 0;
        const char* s = luaL_checklstring(L, 3, &len);
        // The copy flag lets the script's string be collected after this call. The explicit length
        // keeps zero bytes inside the data.
        curl_blob blob{const_cast<char*>(s), len, CURL_BLOB_COPY};
        code = curl_easy_setopt(h->curl, option, &blob);
        break;
    }
    case CURLOT_OBJECT:
        // Both options take the copying route, so the script need not keep the text alive
        // whichever one it uses.
        if (option == CURLOPT_POSTFIELDS || option == CURLOPT_COPYPOSTFIELDS) {
            // The script's string may be collected before the transfer: libcurl copies it.
            size_t len = 0;
            const char* s = luaL_checklstring(L, 3, &len);
            // The size must be set before the data, because libcurl uses it to decide how many
            // bytes to copy. A 3-byte body with a zero byte in the middle would otherwise be cut
            // after the first byte.
            code = curl_easy_setopt(h->curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(len));
            if (code == CURLE_OK) code = curl_easy_setopt(h->curl, CURLOPT_COPYPOSTFIELDS, s);
            break;
        }
        // The remaining object options expect pointers to C structures, which a script value
        // cannot supply.
        return pushFailure(L, CURLE_UNKNOWN_OPTION, "option not supported by luacurl");
    default:
        return pushFailure(L, CURLE_UNKNOWN_OPTION, "option not supported by luacurl");
    }
    if (code != CURLE_OK) return pushFailure(L, code);
    lua_pushboolean(L, 1);
    return 1;
}

// ---------------------------------------------------------------- perform, getinfo, close

int handlePerform(lua_State* L) {
    // Runs the transfer and blocks until it ends, with the callbacks called from inside
    // curl_easy_perform on this same Lua state.
    Handle* h = checkHandle(L);
    // L is set only during a transfer, so this catches a callback that calls perform on its own
    // handle.
    if (h->L) return pushFailure(L, CURLE_RECURSIVE_API_CALL);
    h->L = L;
    h->failed = false;
    // Without this, a message from an earlier transfer could be reported for this one.
    h->error[0] = '\0';
    // Callbacks find the handle's value (and its callbacks) through this key.
    lua_pushlightuserdata(L, h);
    lua_pushvalue(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
    curl_easy_setopt(h->curl, CURLOPT_ERRORBUFFER, h->error);
    CURLcode code = curl_easy_perform(h->curl);
    curl_easy_setopt(h->curl, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    // Taken out before an error can be raised below; a registry entry left behind would keep the
    // handle from being collected.
    lua_pushlightuserdata(L, h);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    // Also reset before raising, or the handle would count as busy from then on and could not be
    // closed.
    h->L = nullptr;
    // Tested before code, since after a script error the libcurl code only says that a callback
    // stopped the transfer.
    if (h->failed) {
        pushSlots(L, 1);
        lua_rawgeti(L, -1, kErrorSlot);
        // The stack is environment, error, nil, so -3 is the environment. Clearing the slot drops
        // the reference and leaves the error value on top for lua_error.
        lua_pushnil(L);
        lua_rawseti(L, -3, kErrorSlot);
        return lua_error(L);
    }
    if (code != CURLE_OK) return pushFailure(L, code, h->error);
    lua_pushboolean(L, 1);
    return 1;
}

// The type bits inside the info number choose which C type libcurl fills in. Cases that fail break
// out to the shared pushFailure at the end.
int handleGetinfo(lua_State* L) {
    Handle* h = checkHandle(L);
    auto info = static_cast<CURLINFO>(luaL_checkinteger(L, 2));
    CURLcode code = CURLE_OK;
    // Handled before the switch because its type bits are those of a string list, while libcurl
    // returns a curl_certinfo.
    if (info == CURLINFO_CERTINFO) {
        curl_certinfo* certs = nullptr;
        code = curl_easy_getinfo(h->curl, info, &certs);
        if (code != CURLE_OK) return pushFailure(L, code);
        lua_newtable(L);
        // Builds a table of tables: result[1][1] is the first text of the first certificate.
        // libcurl owns this data, so it is not freed here.
        for (int i = 0; certs && i < certs->num_of_certs; ++i) {
            lua_newtable(L);
            int k = 1;
            for (curl_slist* s = certs->certinfo[i]; s; s = s->next) {
                lua_pushstring(L, s->data);
                lua_rawseti(L, -2, k++);
            }
            lua_rawseti(L, -2, i + 1);
        }
        return 1;
    }
    switch (info & CURLINFO_TYPEMASK) {
    case CURLINFO_STRING: {
        char* s = nullptr;
        code = curl_easy_getinfo(h->curl, info, &s);
        if (code != CURLE_OK) break;
        // A missing value, such as the content type when the server sent none, gives a single nil.
        // A failure gives nil, message and code.
        if (s) lua_pushstring(L, s);
        else lua_pushnil(L);
        return 1;
    }
    case CURLINFO_LONG: {
        // libcurl writes through the pointer, so the variable must have exactly the type that goes
        // with the type bits.
        long v = 0;
        code = curl_easy_getinfo(h->curl, info, &v);
        if (code != CURLE_OK) break;
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
    case CURLINFO_DOUBLE: {
        double v = 0;
        code = curl_easy_getinfo(h->curl, info, &v);
        if (code != CURLE_OK) break;
        lua_pushnumber(L, v);
        return 1;
    }
    case CURLINFO_OFF_T: {
        curl_off_t v = 0;
        code = curl_easy_getinfo(h->curl, info, &v);
        if (code != CURLE_OK) break;
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
    case CURLINFO_SOCKET: {
        curl_socket_t v = CURL_SOCKET_BAD;
        code = curl_easy_getinfo(h->curl, info, &v);
        if (code != CURLE_OK) break;
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
    case CURLINFO_SLIST: {
        // The TLS entries carry the type bits of a list but return a pointer to another structure,
        // which the loop below would misread.
        if (info == CURLINFO_PRIVATE || info == CURLINFO_TLS_SESSION || info == CURLINFO_TLS_SSL_PTR) {
            code = CURLE_UNKNOWN_OPTION;
            break;
        }
        curl_slist* list = nullptr;
        code = curl_easy_getinfo(h->curl, info, &list);
        if (code != CURLE_OK) break;
        lua_newtable(L);
        int k = 1;
        for (curl_slist* s = list; s; s = s->next) {
            lua_pushstring(L, s->data);
            lua_rawseti(L, -2, k++);
        }
        // Unlike the certificate data, a list returned here belongs to the caller.
        curl_slist_free_all(list);
        return 1;
    }
    default:
        code = CURLE_UNKNOWN_OPTION;
    }
    return pushFailure(L, code);
}

// Closing twice is allowed, so this skips checkHandle and its error for closed handles.
int handleClose(lua_State* L) {
    auto* h = static_cast<Handle*>(luaL_checkudata(L, 1, kHandleType));
    // Called from a callback, a cleanup would free the curl handle while curl_easy_perform is
    // still using it further up the C stack.
    if (h->L) return luaL_error(L, "cannot close a curl object during its own transfer");
    closeHandle(h);
    return 0;
}

// Needs no test for a running transfer, since the registry entry keeps the userdata reachable
// until perform is done. It also runs for handles that are already closed.
int handleGc(lua_State* L) {
    auto* h = static_cast<Handle*>(luaL_checkudata(L, 1, kHandleType));
    closeHandle(h);
    return 0;
}

int handleToString(lua_State* L) {
    auto* h = static_cast<Handle*>(luaL_checkudata(L, 1, kHandleType));
    // Works on closed handles too; the second format has no placeholder, so the pointer is
    // ignored.
    lua_pushfstring(L, h->curl ? "curl object (%p)" : "curl object (closed)", static_cast<void*>(h));
    return 1;
}

// ---------------------------------------------------------------- module

int curlNew(lua_State* L) {
    void* mem = lua_newuserdata(L, sizeof(Handle));
    // Construction comes before the metatable is set, so __gc cannot meet an unfilled Handle.
    auto* h = new (mem) Handle();
    h->error[0] = '\0';
    luaL_getmetatable(L, kHandleType);
    lua_setmetatable(L, -2);
    // In Lua 5.1 new userdata starts with the environment of the running C function. A table of
    // its own keeps the callbacks of two handles apart.
    lua_newtable(L);
    lua_setfenv(L, -2);
    // Created last: if an earlier Lua call fails for lack of memory, there is no curl handle to
    // lose.
    h->curl = curl_easy_init();
    // The userdata stays on the stack below the two results and is left to the collector, which
    // finds curl null and nothing to free.
    if (!h->curl) {
        lua_pushnil(L);
        lua_pushstring(L, "cannot create a curl object");
        return 2;
    }
    return 1;
}

// curl_easy_escape needs a handle on older libcurl; a short-lived one serves.
int curlEscape(lua_State* L, bool escape) {
    size_t len = 0;
    // Checked before the curl handle exists, because an argument error leaves the function without
    // reaching the cleanup.
    const char* s = luaL_checklstring(L, 1, &len);
    CURL* c = curl_easy_init();
    if (!c) return luaL_error(L, "cannot create a curl object");
    char* out = nullptr;
    int outLen = 0;
    if (escape) {
        // libcurl takes a length of 0 as "measure the text yourself", which gives 0 again for an
        // empty Lua string.
        out = curl_easy_escape(c, s, static_cast<int>(len));
        // Escaped text holds no zero bytes, so strlen is enough. Unescaping needs outLen: "a%00b"
        // becomes 3 bytes with a zero in the middle.
        if (out) outLen = static_cast<int>(std::strlen(out));
    } else {
        out = curl_easy_unescape(c, s, static_cast<int>(len), &outLen);
    }
    curl_easy_cleanup(c);
    if (!out) {
        lua_pushnil(L);
        return 1;
    }
    // Lua makes its own copy, after which the libcurl buffer can go.
    lua_pushlstring(L, out, static_cast<size_t>(outLen));
    curl_free(out);
    return 1;
}

int curlEscapeText(lua_State* L) { return curlEscape(L, true); }
int curlUnescapeText(lua_State* L) { return curlEscape(L, false); }

// Pairs a script-side name with its number. The options can be listed through
// curl_easy_option_next, but the info numbers have to be written out by hand.
struct InfoName {
    const char* name;
    CURLINFO id;
};

// One word gives both fields: ELF_INFO(TOTAL_TIME) becomes {"TOTAL_TIME", CURLINFO_TOTAL_TIME}, so
// name and number cannot drift apart.
#define ELF_INFO(n) {#n, CURLINFO_##n}
const InfoName kInfos[] = {
    ELF_INFO(EFFECTIVE_URL), ELF_INFO(RESPONSE_CODE), ELF_INFO(HTTP_CODE), ELF_INFO(TOTAL_TIME),
    ELF_INFO(NAMELOOKUP_TIME), ELF_INFO(CONNECT_TIME), ELF_INFO(PRETRANSFER_TIME), ELF_INFO(SIZE_UPLOAD),
    ELF_INFO(SIZE_UPLOAD_T), ELF_INFO(SIZE_DOWNLOAD), ELF_INFO(SIZE_DOWNLOAD_T), ELF_INFO(SPEED_DOWNLOAD),
    ELF_INFO(SPEED_DOWNLOAD_T), ELF_INFO(SPEED_UPLOAD), ELF_INFO(SPEED_UPLOAD_T), ELF_INFO(HEADER_SIZE),
    ELF_INFO(REQUEST_SIZE), ELF_INFO(SSL_VERIFYRESULT), ELF_INFO(FILETIME), ELF_INFO(FILETIME_T),
    ELF_INFO(CONTENT_LENGTH_DOWNLOAD), ELF_INFO(CONTENT_LENGTH_DOWNLOAD_T), ELF_INFO(CONTENT_LENGTH_UPLOAD),
    ELF_INFO(CONTENT_LENGTH_UPLOAD_T), ELF_INFO(STARTTRANSFER_TIME), ELF_INFO(CONTENT_TYPE),
    ELF_INFO(REDIRECT_TIME), ELF_INFO(REDIRECT_COUNT), ELF_INFO(HTTP_CONNECTCODE), ELF_INFO(HTTPAUTH_AVAIL),
    ELF_INFO(PROXYAUTH_AVAIL), ELF_INFO(OS_ERRNO), ELF_INFO(NUM_CONNECTS), ELF_INFO(SSL_ENGINES),
    ELF_INFO(COOKIELIST), ELF_INFO(LASTSOCKET), ELF_INFO(FTP_ENTRY_PATH), ELF_INFO(REDIRECT_URL),
    ELF_INFO(PRIMARY_IP), ELF_INFO(APPCONNECT_TIME), ELF_INFO(CERTINFO), ELF_INFO(CONDITION_UNMET),
    ELF_INFO(RTSP_SESSION_ID), ELF_INFO(RTSP_CLIENT_CSEQ), ELF_INFO(RTSP_SERVER_CSEQ), ELF_INFO(RTSP_CSEQ_RECV),
    ELF_INFO(PRIMARY_PORT), ELF_INFO(LOCAL_IP), ELF_INFO(LOCAL_PORT), ELF_INFO(ACTIVESOCKET),
    ELF_INFO(HTTP_VERSION), ELF_INFO(PROXY_SSL_VERIFYRESULT), ELF_INFO(SCHEME), ELF_INFO(TOTAL_TIME_T),
    ELF_INFO(NAMELOOKUP_TIME_T), ELF_INFO(CONNECT_TIME_T), ELF_INFO(PRETRANSFER_TIME_T),
    ELF_INFO(STARTTRANSFER_TIME_T), ELF_INFO(REDIRECT_TIME_T), ELF_INFO(APPCONNECT_TIME_T),
    ELF_INFO(RETRY_AFTER), ELF_INFO(EFFECTIVE_METHOD), ELF_INFO(PROXY_ERROR), ELF_INFO(REFERER),
};
#undef ELF_INFO

} // namespace

// Sets up the handle metatable, fills the module table with functions and constants, and returns
// that table as its one result.
int luaopen_luacurl(lua_State* L) {
    // The static makes libcurl's global set-up run once per process, even when several Lua states
    // open the module.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;

    // False when this Lua state already has the metatable. The table is pushed in both cases,
    // which is why the pop below stands outside the block.
    if (luaL_newmetatable(L, kHandleType)) {
        const luaL_Reg methods[] = {
            {"setopt", handleSetopt}, {"perform", handlePerform}, {"getinfo", handleGetinfo},
            {"close", handleClose},   {nullptr, nullptr},
        };
        lua_newtable(L);
        // With a null name, luaL_register fills the table on top of the stack instead of creating
        // a global one.
        luaL_register(L, nullptr, methods);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, handleGc);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, handleToString);
        lua_setfield(L, -2, "__tostring");
    }
    lua_pop(L, 1);

    const luaL_Reg functions[] = {
        {"new", curlNew}, {"escape", curlEscapeText}, {"unescape", curlUnescapeText}, {nullptr, nullptr},
    };
    luaL_register(L, "curl", functions); // the global table curl, also package.loaded.curl
    // Walks the option table of the linked libcurl, so the OPT_ names follow what that library
    // offers: "URL" becomes OPT_URL.
    for (const curl_easyoption* o = curl_easy_option_next(nullptr); o; o = curl_easy_option_next(o)) {
        std::string name = std::string("OPT_") + o->name;
        lua_pushinteger(L, o->id);
        lua_setfield(L, -2, name.c_str());
    }
    for (const InfoName& i : kInfos) {
        std::string name = std::string("INFO_") + i.name;
        lua_pushinteger(L, i.id);
        lua_setfield(L, -2, name.c_str());
    }
    lua_pushstring(L, curl_version());
    lua_setfield(L, -2, "version");

    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    // The stack is module, package, loaded, so -3 is the module. Storing it as "luacurl" lets
    // require find it under that name as well as "curl".
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "luacurl");
    // Removes package and loaded, leaving the module table on top as the return value.
    lua_pop(L, 2);
    return 1;
}
