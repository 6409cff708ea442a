/*
 * Static helpers for text, time, searching, files and Lua that keep no state between calls. The
 * head picture functions share one path: safeName checks the name, writablePath puts the writable
 * folder in front, and the file is then read or written there. splitLua and binarySearchLua
 * convert between Lua tables and vectors and leave the work to split and binarySearch.
 */
#include "Common/VeskUtils.h"
#include "Common/CCCrypto.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

namespace VESK {

namespace {

// A name from outside must stay inside the writable folder.
bool safeName(const char* fileName, const char* operation) {
    if (!fileName) return false;
    std::string name = fileName;
    size_t start = 0;
    // Checks each part between slashes or backslashes and refuses one that is exactly "..":
    // "a/../b" is refused, "a..b" passes. A trailing slash leaves an empty last part at
    // name.size(), a position compare accepts; the next start lies beyond it and ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) {
            engine::log("VeskUtils::%s refused the file name %s", operation, fileName);
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The name must not be null here; callers pass it through safeName first.
std::string writablePath(const char* fileName) { return engine::FileUtils::getInstance()->getWritablePath() + fileName; }

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 10 ? "0%d" : "%d", v);
    return buf;
}

} // namespace

// Counts width rather than characters: a single byte counts 1 and a multi-byte sequence counts 2,
// so "a" followed by one three-byte character gives 3.
int VeskUtils::utf8_strlen(const char* text) {
    if (!text) return 0;
    int width = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned char c = *p;
        int length = 1;
        // The lead byte alone decides the length. A byte from 0x80 to 0xBF in lead position
        // matches no range and counts as a single byte.
        if (c >= 0xC0 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) length = 3;
        else if (c >= 0xF0 && c <= 0xF7) length = 4;
        else if (c >= 0xF8 && c <= 0xFB) length = 5;
        else if (c >= 0xFC && c <= 0xFD) length = 6;
        if (length == 1) {
            width += 1;
            ++p;
            continue;
        }
        width += 2;
        // A sequence cut by the end of the text stops at its terminator.
        int i = 1;
        while (i < length && p[i]) ++i;
        // The cut sequence has already been counted as 2; stepping on by its full length would
        // read past the terminator.
        if (i < length) break;
        p += length;
    }
    return width;
}

void VeskUtils::toLowercase(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

void VeskUtils::replaceChar(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
}

void VeskUtils::replace(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return; // nothing to find; searching for it would never end
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text so that it is not searched again: replacing "a" with "aa"
        // in "aba" gives "aabaa" and ends.
        at += to.size();
    }
}

std::vector<std::string> VeskUtils::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator closes the last piece, so the loop needs no extra step for it: "a,b"
    // becomes "a,b," and yields "a" and "b". An empty text yields one empty piece.
    std::string s = text + separator;
    size_t start = 0, at;
    while ((at = s.find(separator, start)) != std::string::npos) {
        pieces.push_back(s.substr(start, at - start));
        start = at + separator.size();
    }
    return pieces;
}

// Collects the texts between an opening and a closing mark. With "[" and "]", "x[a]y[b" gives only
// "a": the search resumes at "y", finds the second "[" and stops because no "]" follows. The
// result is null, not an empty array, when no pair is found.
engine::Array* VeskUtils::componentsCutedByString(const char* text, const char* open, const char* close) {
    if (!text || !open || !close || !*open || !*close) return nullptr;
    std::string s = text;
    engine::Array* found = nullptr;
    size_t from = 0;
    for (;;) {
        size_t a = s.find(open, from);
        if (a == std::string::npos) break;
        a += std::strlen(open);
        size_t b = s.find(close, a);
        if (b == std::string::npos) break;
        if (!found) found = engine::Array::create();
        found->addObject(engine::String::create(s.substr(a, b - a)));
        from = b + std::strlen(close);
    }
    return found;
}

// The values must be in ascending order; with duplicates, whichever equal entry is hit first is
// returned.
int VeskUtils::binarySearch(const int* values, int count, int key) {
    int low = 0, high = count - 1;
    while (values && low <= high) {
        // Written this way because low + high could overflow an int.
        int mid = low + (high - low) / 2;
        if (values[mid] < key) low = mid + 1;
        else if (values[mid] > key) high = mid - 1;
        else return mid;
    }
    // A miss returns the insertion point, coded so that it is always negative: for 10, 20, 30 and
    // key 25, low ends at 2 and the result is -3. The extra 1 keeps insertion at 0 apart from a
    // hit at index 0. Null values give -1.
    return -(low + 1);
}

long long VeskUtils::currentTimeMillis() {
    timeval now;
    gettimeofday(&now, nullptr);
    // Widened before the multiplication so the milliseconds do not overflow where tv_sec has 32
    // bits. This is wall-clock time, so it jumps when the system clock is changed.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

// atoi stops at the first character that is not part of the number: "12ab" gives 12, and a text
// without a leading number gives 0.
int VeskUtils::string2Int(const char* text) { return text && *text ? std::atoi(text) : 0; }

unsigned int VeskUtils::string2UInt(const char* text) {
    return text && *text ? static_cast<unsigned int>(std::atoi(text)) : 0;
}

std::string VeskUtils::secondToTimeFormat(int seconds) {
    // 3725 gives "01:02:05". Hours are not limited to two digits: 360000 gives "100:00:00".
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds % 3600 / 60) + ":" + twoDigits(seconds % 60);
}

std::string VeskUtils::secondToMinute(int seconds) {
    // Whole hours are dropped, so 3725 leaves 125 and gives "02:05".
    int rest = seconds % 3600;
    return twoDigits(rest / 60) + ":" + twoDigits(rest % 60);
}

const char* VeskUtils::MD5Lua(const char* text, bool raw) {
    unsigned char digest[16];
    CCCrypto::MD5(text, text ? int(std::strlen(text)) : 0, digest);
    std::string out;
    if (raw) {
        // The digest as a C text: it ends at its first zero byte.
        out.assign(reinterpret_cast<const char*>(digest), 16);
        out.resize(std::strlen(out.c_str()));
    } else {
        static const char* hex = "0123456789abcdef";
        for (unsigned char b : digest) {
            // The high half of the byte comes first: 0x3f becomes "3f".
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    // The pointer belongs to an autoreleased string, so a caller that keeps it beyond the current
    // pool must copy the text.
    return engine::String::create(out)->getCString();
}

bool VeskUtils::saveBase64Changepic(const char* base64Text, const char* fileName) {
    if (!safeName(fileName, "saveBase64Changepic")) return false;
    size_t n = base64Text ? std::strlen(base64Text) : 0;
    // Four base64 characters carry at most three bytes: 8 characters need 6 and get 10 here. The 4
    // extra bytes also keep the buffer from being empty when the text is null or empty.
    std::vector<char> bytes(n * 3 / 4 + 4);
    int length = CCCrypto::decodeBase64(base64Text ? base64Text : "", bytes.data(), int(bytes.size()));
    // Stays 0 when the file cannot be opened, when decoding yields no bytes and when nothing is
    // written, so one test below covers all three.
    size_t written = 0;
    if (FILE* f = std::fopen(writablePath(fileName).c_str(), "wb+")) {
        written = length > 0 ? std::fwrite(bytes.data(), 1, size_t(length), f) : 0;
        std::fclose(f);
    }
    if (written == 0) {
        engine::log("%s", "文件写入出错");
        return false;
    }
    return true;
}

bool VeskUtils::isHeadImgExist(const char* fileName) {
    if (!safeName(fileName, "isHeadImgExist")) return false;
    // Existence is tested by opening for reading, so a file that cannot be read counts as missing.
    FILE* f = std::fopen(writablePath(fileName).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

const char* VeskUtils::getHeadImgPath(const char* fileName) {
    // This call also checks the name, so a null or refused one does not reach writablePath below.
    // The returned pointer belongs to an autoreleased string, as in MD5Lua.
    if (!isHeadImgExist(fileName)) return nullptr;
    return engine::String::create(writablePath(fileName))->getCString();
}

// Null stands for a refused name, a missing or empty file and data that cannot be decoded, so
// callers cannot tell these apart.
engine::Texture2D* VeskUtils::getHeadImg(const char* fileName) {
    if (!safeName(fileName, "getHeadImg")) return nullptr;
    std::vector<uint8_t> bytes;
    if (!engine::FileUtils::getInstance()->getFileData(writablePath(fileName), bytes) || bytes.empty())
        return nullptr;
    engine::Image* image = engine::Image::create();
    if (!image->initWithImageData(bytes.data(), bytes.size())) return nullptr;
    return engine::Texture2D::createWithImage(image);
}

void VeskUtils::copyFile(const char* from, const char* to) {
    std::string source = mapLocalPath(from), target = mapLocalPath(to);
    // The source is opened before the target, because "wb" empties an existing file: a missing
    // source leaves the target as it was.
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        std::string what = source + " fail to open.";
        engine::log("%s : %s", "copyFile", what.c_str());
        return;
    }
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        std::string what = target + " fail to open";
        engine::log("%s : %s", "copyFile", what.c_str());
        return;
    }
    // Copied in blocks, so memory use does not depend on the file size: 20000 bytes take reads of
    // 8192, 8192 and 3616.
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    std::fclose(out);
}

// Deals with the folders above the last slash; the part after it is taken as the file's name and
// is not created.
bool VeskUtils::createIntermediateFolders(const char* path) {
    if (!path) return false;
    std::string p = path;
    size_t slash = p.find_last_of('/');
    // No slash, or only the leading one, means there is no parent to create.
    if (slash == std::string::npos || slash == 0) return true;
    std::string parent = p.substr(0, slash);
    if (isPathExistent(parent.c_str())) return true;
    // Works from the outermost folder inwards: for "a/b/c.png" with neither folder present,
    // createFolder is asked for "a" before "a/b". The inner result is ignored because the answer
    // for the nearest parent is the one returned.
    createIntermediateFolders(parent.c_str());
    return createFolder(parent.c_str());
}

bool VeskUtils::isPathExistent(const char* path) {
    // A null or empty path counts as existing.
    if (!path || !*path) return true;
    std::string local = mapLocalPath(path);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(local) || files->isDirectoryExist(local);
}

std::string VeskUtils::mapLocalPath(const char* path) {
    engine::log("%s", "CCUtils::mapLocalPath is not implemented for this platform, please finish it");
    return path ? path : "";
}

bool VeskUtils::createFolder(const char*) {
    engine::log("%s", "VeskUtils::createFolder is not implemented for this platform, please finish it");
    return false;
}

// Passing null starts a new map, so the caller must keep the returned pointer and later hand it to
// mapDelete. A repeated key takes the newer value; a null key or value adds nothing, but the map
// is still returned.
StringMap* VeskUtils::mapAdd(StringMap* map, const char* key, const char* value) {
    if (!map) map = new StringMap();
    if (key && value) (*map)[key] = value;
    return map;
}

void VeskUtils::mapDelete(StringMap* map) { delete map; }

void VeskUtils::logFonts() { engine::log("%s", "VeskUtils::logFonts with out imp!"); }
void VeskUtils::keepScreen(bool) { engine::log("%s", "VeskUtils::keepScreen with out imp!"); }
void VeskUtils::exitGmae() { engine::log("%s", "VeskUtils::exitGmae not imp on android!"); }

std::string VeskUtils::getOsVersion() {
    engine::log("%s", "VeskUtils::getOsVersion not imp on android!");
    return "";
}
std::string VeskUtils::getDeviceName() {
    engine::log("%s", "VeskUtils::getDeviceName not imp on android!");
    return "";
}
std::string VeskUtils::getIDFA() {
    engine::log("%s", "VeskUtils::getIDFA not imp on android!");
    return "";
}
std::string VeskUtils::getIDFV() {
    engine::log("%s", "VeskUtils::getIDFV not imp on android!");
    return "";
}
int VeskUtils::getNetStatus() {
    engine::log("%s", "VeskUtils::getNetStatus not imp on android!");
    return 0;
}
void VeskUtils::setDeviceToken(const char*) { engine::log("%s", "VeskUtils::setDeviceToken not imp on android!"); }
std::string VeskUtils::getDeviceToken() {
    engine::log("%s", "VeskUtils::getDeviceToken not imp on android!");
    return "";
}
std::string VeskUtils::getDeviceUID() { return "have not impl"; }
std::string VeskUtils::BundleValue(const char*) { return ""; }

int VeskUtils::splitLua(lua_State* L, const char* text, const char* separator) {
    // A null text splits like an empty one into a single empty piece; a null separator leaves the
    // text whole.
    std::vector<std::string> pieces = split(text ? text : "", separator ? separator : "");
    lua_createtable(L, int(pieces.size()), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        lua_pushlstring(L, pieces[i].data(), pieces[i].size());
        // Lua tables count from 1. The table is at -2 while the string is on top, and this call
        // pops the string, so the table is on top again for the next round.
        lua_rawseti(L, -2, int(i + 1));
    }
    // The table is the last value pushed, so the stack height returned is also its index.
    return lua_gettop(L);
}

// Script arguments: (class, values table, count, key); the count is clamped to
// the table's length so a wrong count cannot read past the values.
int VeskUtils::binarySearchLua(lua_State* L, int values, int count, int key) {
    if (!lua_istable(L, values)) luaL_argerror(L, values, "table expected");
    int length = int(lua_objlen(L, values));
    // A negative count means the whole table.
    if (count < 0 || count > length) count = length;
    std::vector<int> numbers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        lua_rawgeti(L, values, i + 1);
        // An element that is not a number, nor a string that converts to one, is read as 0.
        numbers[size_t(i)] = int(lua_tointeger(L, -1));
        // Popping in each round keeps the stack level however long the table is.
        lua_pop(L, 1);
    }
    // The index stays zero-based, unlike Lua's own: key 20 in 10, 20, 30 gives 1. A miss keeps the
    // negative code of binarySearch.
    lua_pushinteger(L, binarySearch(numbers.data(), count, key));
    return lua_gettop(L);
}

} // namespace VESK
