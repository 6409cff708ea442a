#pragma once
#include "engine/base/Array.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct lua_State;
namespace engine {
class Texture2D;
}

namespace VESK {

typedef std::map<std::string, std::string> StringMap;

// String, time, file and device helpers of the controller library.
class VeskUtils {
public:
    // A display width: one per single-byte unit, two per multi-byte sequence.
    static int utf8_strlen(const char* text);
    static void toLowercase(std::string& text);
    static void replaceChar(std::string& text, char from, char to);
    static void replace(std::string& text, const std::string& from, const std::string& to);
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // Texts between each `open` and the next `close`; null when there are none.
    static engine::Array* componentsCutedByString(const char* text, const char* open, const char* close);
    static int binarySearch(const int* values, int count, int key);
    static long long currentTimeMillis();
    static int string2Int(const char* text);
    static unsigned int string2UInt(const char* text);
    static std::string secondToTimeFormat(int seconds);
    static std::string secondToMinute(int seconds);
    static const char* MD5Lua(const char* text, bool raw);

    // Files in the writable folder, named by the game server. Names with a
    // ".." component are refused.
    static bool saveBase64Changepic(const char* base64Text, const char* fileName);
    static bool isHeadImgExist(const char* fileName);
    static const char* getHeadImgPath(const char* fileName);
    static engine::Texture2D* getHeadImg(const char* fileName);

    static void copyFile(const char* from, const char* to);
    static bool createIntermediateFolders(const char* path);
    static bool isPathExistent(const char* path);
    static std::string mapLocalPath(const char* path);
    static bool createFolder(const char* path);

    static StringMap* mapAdd(StringMap* map, const char* key, const char* value);
    static void mapDelete(StringMap* map);

    // Device services this platform does not have.
    static void logFonts();
    static void keepScreen(bool on);
    static void exitGmae();
    static std::string getOsVersion();
    static std::string getDeviceName();
    static std::string getIDFA();
    static std::string getIDFV();
    static int getNetStatus();
    static void setDeviceToken(const char* token);
    static std::string getDeviceToken();
    static std::string getDeviceUID();
    static std::string BundleValue(const char* key);

    // Script forms of the operations on lists: tables in and out. Each pushes
    // its result and returns the result's stack index.
    static int splitLua(lua_State* L, const char* text, const char* separator);
    static int binarySearchLua(lua_State* L, int values, int count, int key);
};

} // namespace VESK
