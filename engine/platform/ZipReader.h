#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace engine {

// Read-only access to a zip archive held in a file or in memory.
class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&& other) noexcept;

    // The path goes through FileUtils' search. Closes any open archive first;
    // a missing, corrupt or truncated archive fails with a log line.
    bool openFile(const std::string& path);
    // The bytes are copied, so the caller's buffer may go away.
    bool openData(const uint8_t* data, size_t len);
    void close();
    bool isOpen() const { return _archive != nullptr; }

    // File entries in archive order (directories are left out).
    std::vector<std::string> entryNames() const;
    bool hasEntry(const std::string& name) const;
    // False (with a log line) when the entry is missing or its data is damaged.
    bool readEntry(const std::string& name, std::vector<uint8_t>& out) const;
    bool readFirstEntry(std::vector<uint8_t>& out, std::string* name = nullptr) const;

    static bool readFileEntry(const std::string& zipPath, const std::string& entryName, std::vector<uint8_t>& out);

private:
    bool readIndex(int64_t index, const char* name, std::vector<uint8_t>& out) const;

    struct zip* _archive = nullptr;
    std::vector<uint8_t> _buffer; // backs archives opened from memory
    std::string _label;           // for log lines
};

} // namespace engine
