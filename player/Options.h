#pragma once
#include <string>

namespace player {

struct Options {
    std::string gameDir;
    bool headless = false;
    int width = 960, height = 640;
    int frames = 0;          // 0 = until quit
    float fixedDt = -1;      // < 0: 1/60 headless, real clock in a window
    bool realClocks = false; // under a fixed step, scripts and decoders still read the system clocks
    std::string screenshot;  // written at exit
    std::string input;       // timeline to replay
    std::string record;      // timeline to write
    bool plainScripts = false;
    bool scriptKeySet = false, resourceKeySet = false;
    std::string scriptKey, resourceKey;
    std::string writable;
    std::string logFile;
};

// Parses argv; on a bad command line returns false with a message in error.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* usage();

} // namespace player
