#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace elfpack {

// How script modules are packed: zipped (one entry) and/or XXTEA-encrypted.
struct PackOptions {
    std::string key; // empty: not encrypted
    bool zip = true;
};

// One module: the source bytes in the form the module loader reads back.
// False (with `error` set) when zipping or encrypting fails.
bool packModule(const std::vector<uint8_t>& source, const std::string& entryName, const PackOptions& options,
                std::vector<uint8_t>& out, std::string& error);

// Every .lua file under `sourceDir` becomes a packed file of the same relative
// name under `outputDir`. `progress` gets one line per file. Returns the number
// of files packed, or -1 when the folder cannot be read or a file fails.
int packFolder(const std::string& sourceDir, const std::string& outputDir, const PackOptions& options,
               const std::function<void(const std::string&)>& progress, std::string& error);

} // namespace elfpack
