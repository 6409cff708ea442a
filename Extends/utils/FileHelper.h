#pragma once
#include <string>

namespace elf {

// Scripts' access to the writable folder and the engine's search paths.
class FileHelper {
public:
    // Stored with a trailing "/" unless empty.
    static void setWritablePath(const char* path);
    // The engine's writable folder followed by rel.
    static void setWritableRelativePath(const char* rel);
    static const char* getWritablePath() { return mWritablePath.c_str(); }
    // Searched before every earlier path.
    static void addSearchPath(const char* path);
    static void clearSearchPath();
    // True sends standard output, and the log with it, to log.txt in the
    // writable folder; false leaves things as they are.
    static void setRedirect(bool redirect);
    static const char* getBundlePath() { return nullptr; }

    static std::string mWritablePath;
};

} // namespace elf
