/*
 * Turns the command line into an Options value and holds the help text that goes with it.
 * parseOptions walks the arguments once, left to right, and stops at the first bad one with a
 * message for the caller to print. Fields whose option is absent keep the defaults from the
 * struct, and a repeated option overwrites its earlier value.
 */
#include "Options.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace player {

// Written by hand, so an option added to parseOptions has to be added here as well.
const char* usage() {
    return "usage: elf-player [options] GAME_DIR\n"
           "  --headless          render offscreen (EGL), no window\n"
           "  --size WxH          frame size in pixels (default 960x640)\n"
           "  --frames N          quit after N frames\n"
           "  --fixed-dt S        advance the clock S seconds per frame (default 1/60 when headless)\n"
           "  --real-clocks       under a fixed step, keep the millisecond, processor and monotonic clocks real\n"
           "  --screenshot PATH   write a PNG of the last frame at exit\n"
           "  --input FILE        replay an input timeline\n"
           "  --record FILE       record the window's input as a timeline\n"
           "  --plain-scripts     scripts are plain Lua files: no script key, not zipped\n"
           "  --script-key K      key of encrypted script modules\n"
           "  --resource-key K    key of encrypted images\n"
           "  --writable DIR      writable folder (default: per-game folder in the user's data directory)\n"
           "  --log FILE          copy the log to FILE\n";
}

// On failure the options read so far stay in o, so the caller should use o only after a true
// result.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    // Takes i by reference and moves it onto the value, so the loop's own step then passes it.
    // With "--frames 300 demo", i goes from 1 to 2 here and the loop goes on at 3. The value is
    // taken as it stands, even if it begins with a dash.
    auto need = [&](int& i, const char* name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--size") {
            if (!(v = need(i, "--size"))) return false;
            int w = 0, h = 0;
            char extra = 0;
            // The trailing %c catches leftovers: "960x640" converts two items and passes,
            // "960x640px" converts three and "960" only one, so both fail.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = std::string("--size wants WxH between 16 and 8192, got \"") + v + "\"";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--frames") {
            if (!(v = need(i, "--frames"))) return false;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            // An empty value parses as 0 and fails the lower bound. The upper bound keeps the
            // number within int for the cast below.
            if (*end || n < 1 || n > 100000000) {
                error = std::string("--frames wants a positive whole number, got \"") + v + "\"";
                return false;
            }
            o.frames = int(n);
        } else if (a == "--real-clocks") {
            o.realClocks = true;
        } else if (a == "--fixed-dt") {
            if (!(v = need(i, "--fixed-dt"))) return false;
            char* end = nullptr;
            double d = std::strtod(v, &end);
            // NaN compares false with everything, so the range tests alone would let it through.
            if (*end || !std::isfinite(d) || d <= 0 || d > 10) {
                error = std::string("--fixed-dt wants seconds above 0, got \"") + v + "\"";
                return false;
            }
            o.fixedDt = float(d);
        } else if (a == "--screenshot") {
            if (!(v = need(i, "--screenshot"))) return false;
            o.screenshot = v;
        } else if (a == "--input") {
            if (!(v = need(i, "--input"))) return false;
            o.input = v;
        } else if (a == "--record") {
            if (!(v = need(i, "--record"))) return false;
            o.record = v;
        } else if (a == "--plain-scripts") {
            o.plainScripts = true;
        } else if (a == "--script-key") {
            if (!(v = need(i, "--script-key"))) return false;
            o.scriptKey = v;
            // The flag tells a key that was given from one left at its default; loadLibrary
            // decides by it.
            o.scriptKeySet = true;
        } else if (a == "--resource-key") {
            if (!(v = need(i, "--resource-key"))) return false;
            o.resourceKey = v;
            o.resourceKeySet = true;
        } else if (a == "--writable") {
            if (!(v = need(i, "--writable"))) return false;
            o.writable = v;
        } else if (a == "--log") {
            if (!(v = need(i, "--log"))) return false;
            o.logFile = v;
        } else if (a == "--help" || a == "-h") {
            // An empty message with a false result marks a request for help: main then prints the
            // usage text alone.
            error = "";
            return false;
        } else if (!a.empty() && a[0] == '-') {
            // Tested after every known option. A folder whose name starts with a dash can still be
            // given as "./-demo".
            error = "unknown option " + a;
            return false;
        } else if (o.gameDir.empty()) {
            o.gameDir = a;
        } else {
            error = "only one GAME_DIR, got \"" + o.gameDir + "\" and \"" + a + "\"";
            return false;
        }
    }
    if (o.gameDir.empty()) {
        error = "GAME_DIR missing";
        return false;
    }
    return true;
}

} // namespace player
