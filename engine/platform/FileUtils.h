#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Resolves resource names against an ordered list of search paths and reads,
// writes and decrypts files. Safe to call from loader threads.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts from defaults.
    static void destroyInstance();

    // Paths are stored ending with "/" ("" stays "", the current directory).
    // A path already in the list is not added twice; with front=true it moves first.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void clearSearchPaths();

    // An existing absolute name as is, else the first search path p for which
    // p+name exists gives p+name, else the name unchanged.
    std::string fullPathForFilename(const std::string& name);
    void purgeCachedEntries();

    bool isFileExist(const std::string& name);
    bool isDirectoryExist(const std::string& path);
    static bool isAbsolutePath(const std::string& path);

    // Whole file through the search. A missing or unreadable file gives an
    // empty result and a log line. The mode is accepted for compatibility; files
    // are always read as bytes.
    std::vector<uint8_t> getFileData(const std::string& name, const char* mode = "rb", size_t* size = nullptr);
    bool getFileData(const std::string& name, std::vector<uint8_t>& out);
    std::string getStringFromFile(const std::string& name);

    // Writes the whole file (parents created), replacing it atomically.
    bool writeToFile(const std::string& path, const void* data, size_t len);
    bool writeToFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        return writeToFile(path, bytes.data(), bytes.size());
    }
    bool writeStringToFile(const std::string& path, const std::string& text) {
        return writeToFile(path, text.data(), text.size());
    }
    bool removeFile(const std::string& path);

    // Per-user data directory, ending with "/" and created when missing. Unless
    // set explicitly: $XDG_DATA_HOME/elf/, else ~/.local/share/elf/.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);
    // Creates the directory and its parents; true when it exists afterwards.
    static bool createDirectory(const std::string& path);

    // Key for packed resources (images, .ccz, .pkm). Empty disables decryption.
    void setResourceKey(const std::string& key);
    std::string getResourceKey() const;
    // The file's bytes, XXTEA-decrypted when a key is set and the name has a
    // packed-resource extension. Empty (and a log line) when reading or
    // decrypting fails.
    std::vector<uint8_t> getResourceData(const std::string& name);
    static bool isEncryptedResourceName(const std::string& name);

private:
    FileUtils() = default;
    static std::string normalizeDir(const std::string& path);
    void invalidateCache(); // with _mutex held

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::unordered_map<std::string, std::string> _fullPathCache;
    uint64_t _generation = 0;
    std::string _writablePath;
    std::string _resourceKey;
};

} // namespace engine
