// elf-player: runs a game folder the way the phone's activity runs the library.
#include "Integration.h"
#include "Options.h"
#include "Timeline.h"
#include "engine/input/IMEDispatcher.h"
#include "WindowLifecycle.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/view/GLView.h"
#include "engine/platform/Image.h"
#include "engine/scene/Director.h"
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace engine;
using namespace player;

namespace {

// stat follows symbolic links, so a link to a folder passes. A path that cannot be examined counts
// as no folder.
bool isDir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool isFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// In /work, "games/demo" becomes "/work/games/demo". Parts such as ".." are left in, and if the
// working directory cannot be read the path comes back as it was.
std::string absolute(const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return p;
    return std::string(buf) + "/" + p;
}

// Trailing slashes go first, or "/games/demo/" would give an empty name instead of "demo". The
// result is used in the window title and in the default writable path.
std::string gameName(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    size_t slash = d.find_last_of('/');
    return slash == std::string::npos ? d : d.substr(slash + 1);
}

// Returns false when there is no view, the pixels cannot be read, or the image cannot be built or
// saved.
bool saveScreenshot(GLView* view, const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!view || !view->readPixels(px, w, h)) return false;
    // The frame is opaque; store it as it is shown.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    RefPtr<Image> img(autoreleased(new Image()));
    if (!img->initWithRawData(px.data(), w, h, false)) return false;
    // "shots/a.png" gives "shots", which is created before saving. A bare "a.png" gives an empty
    // string and no folder is made.
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (!dir.empty()) FileUtils::createDirectory(dir);
    bool ok = img->saveToFile(path, false);
    log(ok ? "screenshot: %s" : "screenshot failed: %s", path.c_str());
    return ok;
}

// Writes the events of a live session as timeline lines and remembers whether the left button is
// held. With no file open, the first write fails and leaves the stream bad, so later events are
// skipped.
struct Recorder {
    std::ofstream out;
    bool down = false;
    void write(const TimelineEvent& e) {
        // Flushed line by line because the run ends in _exit, which does not flush C++ streams.
        if (out) out << formatEvent(e) << "\n" << std::flush;
    }
};

} // namespace

// Checks the options, the game folder and the timeline before the engine is loaded, so a mistake
// there ends the run early with status 2. The order after that matters: search and writable paths,
// library, view, clock, exit hook, launch, then the frame loop. From the exit hook on, the run
// ends through finish.
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parseOptions(argc, argv, opt, error)) {
        // The message is empty when help was asked for, and then only the usage text appears.
        if (!error.empty()) fprintf(stderr, "elf-player: %s\n", error.c_str());
        fprintf(stderr, "%s", usage());
        return 2;
    }
    // Made absolute before anything uses it, so the search path does not depend on the working
    // directory.
    opt.gameDir = absolute(opt.gameDir);
    if (!isDir(opt.gameDir)) {
        fprintf(stderr, "elf-player: game folder %s does not exist\n", opt.gameDir.c_str());
        return 2;
    }
    if (!isFile(opt.gameDir + "/script/Entries.lua")) {
        fprintf(stderr, "elf-player: %s/script/Entries.lua is missing: not a game folder\n", opt.gameDir.c_str());
        return 2;
    }
    std::vector<TimelineEvent> timeline;
    if (!opt.input.empty()) {
        std::ifstream in(opt.input);
        if (!in) {
            fprintf(stderr, "elf-player: cannot read timeline %s\n", opt.input.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        if (!parseTimeline(ss.str(), timeline, error)) {
            // error already begins with the line number, so this prints, for example, "run.txt:3:
            // touch needs PHASE ID X Y".
            fprintf(stderr, "elf-player: %s:%s\n", opt.input.c_str(), error.c_str());
            return 2;
        }
    }
    FILE* logFile = nullptr;
    if (!opt.logFile.empty()) {
        logFile = fopen(opt.logFile.c_str(), "w");
        if (!logFile) {
            fprintf(stderr, "elf-player: cannot write log %s\n", opt.logFile.c_str());
            return 2;
        }
        // Set before the first log call below, so the copy holds the player's own messages as
        // well.
        setLogFile(logFile);
    }
    if (opt.headless && opt.frames == 0) {
        bool quits = false;
        for (auto& e : timeline) quits = quits || e.kind == TimelineEvent::Kind::Quit;
        // Only a notice; the run goes on, since a script can still end it through os.exit.
        if (!quits) log("elf-player: headless without --frames or a quit event runs until a script quits");
    }

    // Files: the game folder first, then what the game adds.
    FileUtils* fu = FileUtils::getInstance();
    fu->addSearchPath(opt.gameDir, true);
    if (!opt.writable.empty()) {
        fu->setWritablePath(absolute(opt.writable));
    } else {
        const char* xdg = getenv("XDG_DATA_HOME");
        const char* home = getenv("HOME");
        // A relative XDG_DATA_HOME is ignored. With HOME=/home/user and the game in /games/demo,
        // the folder becomes /home/user/.local/share/elf-player/demo/. Two games whose folders
        // have the same name share it unless --writable separates them.
        std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : std::string(home ? home : "/tmp") + "/.local/share";
        fu->setWritablePath(base + "/elf-player/" + gameName(opt.gameDir) + "/");
    }

    // Library load happens before the surface, as on the phone.
    loadLibrary(opt);

    std::unique_ptr<GLView> view;
    if (opt.headless) {
        view.reset(HeadlessGLView::create(opt.width, opt.height));
    } else {
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
            log("elf-player: no display; running headless");
            // Recorded in the options because the default time step, the event polling and the
            // frame pacing below all depend on it.
            opt.headless = true;
            view.reset(HeadlessGLView::create(opt.width, opt.height));
        } else {
            view.reset(SDLGLView::create("elf-player - " + gameName(opt.gameDir), opt.width, opt.height));
        }
    }
    if (!view) {
        fprintf(stderr, "elf-player: no GL surface could be created\n");
        return 2;
    }
    // injectTouch finds the view through this shared pointer and drops touches until it is set.
    GLView::setShared(view.get());
    Director* director = Director::getInstance();
    // An explicit step wins. Otherwise headless runs get 1/60 of a second and a window gets 0,
    // which leaves Clock on real time below. This has to follow the fallback to headless above.
    float fixedDt = opt.fixedDt > 0 ? opt.fixedDt : (opt.headless ? 1.0f / 60 : 0.f);
    director->setFixedDeltaTime(fixedDt);
    // Motion clocks follow the step too, so a replay lands the same on any machine.
    if (fixedDt > 0 && !opt.realClocks) Clock::setFixedStep(fixedDt);

    int exitCode = 0;
    bool quit = false;
    // Ends the process for the loop and for scripts alike. A script calls it from inside os.exit,
    // with Lua and engine calls still on the stack; _exit leaves without unwinding them and runs
    // no destructors or atexit handlers. That is why the screenshot and the flushes are done by
    // hand first.
    auto finish = [&](int code) {
        if (!opt.screenshot.empty()) saveScreenshot(view.get(), opt.screenshot);
        fflush(stdout);
        fflush(stderr);
        if (logFile) fflush(logFile);
        _exit(code);
    };
    // Needs the Lua state from loadLibrary, and must precede startRenderer, which runs the entry
    // script: that script may already call os.exit. Capturing locals by reference works because
    // main does not return before finish ends the process.
    installExitHook([&](int code) { finish(code); });

    startRenderer(opt.width, opt.height);

    Recorder recorder;
    WindowLifecycle window;
    if (!opt.record.empty()) {
        recorder.out.open(opt.record);
        // A failed open leaves the stream in an error state, so the run continues and nothing is
        // recorded. The header line starts with '#', which the parser skips. It notes the size
        // because recorded touches are in window pixels and fit only a view of that size.
        if (!recorder.out) log("elf-player: cannot write %s", opt.record.c_str());
        else recorder.out << "# recorded by elf-player, " << opt.width << "x" << opt.height << "\n";
    }

    // Index of the first event that has not fired; it only moves forward.
    size_t next = 0;
    int frame = 0;
    // With a memory event in the timeline, the resident size is read at the end
    // of every frame for the peak it reports.
    memory::ResidentPeak residentPeak;
    bool samplePeak = false;
    // Without a memory event the size is not read every frame.
    for (auto& e : timeline) samplePeak = samplePeak || e.kind == TimelineEvent::Kind::Memory;
    auto frameStart = std::chrono::steady_clock::now();
    while (!quit) {
        ++frame;
        // Fires everything due before the frame is run, so mainLoop already sees the input. With
        // events at frames 1, 1 and 3, the first pass takes two, the second none and the third the
        // last.
        for (; next < timeline.size() && timeline[next].frame <= frame; ++next) {
            const TimelineEvent& e = timeline[next];
            switch (e.kind) {
            case TimelineEvent::Kind::TouchBegan: injectTouch(TouchPhase::Began, e.id, e.x, e.y); break;
            case TimelineEvent::Kind::TouchMoved: injectTouch(TouchPhase::Moved, e.id, e.x, e.y); break;
            case TimelineEvent::Kind::TouchEnded: injectTouch(TouchPhase::Ended, e.id, e.x, e.y); break;
            case TimelineEvent::Kind::TouchCancelled: injectTouch(TouchPhase::Cancelled, e.id, e.x, e.y); break;
            case TimelineEvent::Kind::Text: queueTextAnswer(e.text); break;
            case TimelineEvent::Kind::ImeText:
                IMEDispatcher::sharedDispatcher()->dispatchInsertText(e.text.c_str(), int(e.text.size()));
                break;
            case TimelineEvent::Kind::ImeBackspace: IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); break;
            case TimelineEvent::Kind::ImeEnter: IMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1); break;
            case TimelineEvent::Kind::KeyBack: keyBack(); break;
            // Goes straight to the application: the window's own background flag is not changed by
            // the timeline.
            case TimelineEvent::Kind::Background: enterBackground(); break;
            case TimelineEvent::Kind::Foreground: enterForeground(); break;
            // Comes before this frame's mainLoop, so an event at frame 10 is taken after nine
            // frames have run.
            case TimelineEvent::Kind::Screenshot: saveScreenshot(view.get(), e.text); break;
            case TimelineEvent::Kind::Memory: {
                // Sampled in a statement of its own, because C++ does not fix the order in which
                // the log arguments are evaluated and the peak should include this reading.
                const std::size_t now = residentPeak.sample();
                log("memory: frame %d, peak resident %.2f MiB, resident %.2f MiB, kernel high-water %.2f MiB", frame,
                    residentPeak.bytes() / 1048576.0, now / 1048576.0, memory::peakResidentBytes() / 1048576.0);
                break;
            }
            // Leaves only the switch, so other events due in this frame still fire. The loop then
            // ends before mainLoop: a quit at frame 10 means nine frames were run.
            case TimelineEvent::Kind::Quit: quit = true; break;
            }
        }
        if (quit) break;

        if (!opt.headless) {
            SDL_Event ev;
            // Empties the whole queue, so all input waiting at this point reaches the coming
            // frame.
            while (SDL_PollEvent(&ev)) {
                TimelineEvent rec;
                // Stamped with the frame about to run. A replay fires the event before the same
                // frame's mainLoop, as happens here.
                rec.frame = frame;
                switch (ev.type) {
                case SDL_QUIT:
                    quit = true;
                    rec.kind = TimelineEvent::Kind::Quit;
                    recorder.write(rec);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                case SDL_MOUSEMOTION: {
                    // Movement counts as a touch only while the left button is held.
                    if (ev.type == SDL_MOUSEMOTION && !recorder.down) break;
                    if ((ev.type != SDL_MOUSEMOTION) && ev.button.button != SDL_BUTTON_LEFT) break;
                    if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.which == SDL_TOUCH_MOUSEID) break;
                    // Motion and button events are different members of the SDL_Event union, so
                    // the position has to be read from the one that matches the type.
                    float x = float(ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x);
                    float y = float(ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y);
                    TouchPhase ph = ev.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began
                                    : ev.type == SDL_MOUSEBUTTONUP ? TouchPhase::Ended
                                                                   : TouchPhase::Moved;
                    recorder.down = ev.type != SDL_MOUSEBUTTONUP;
                    // The mouse acts as one finger with id 0, which is also the id a new
                    // TimelineEvent has.
                    injectTouch(ph, 0, x, y);
                    rec.kind = ph == TouchPhase::Began ? TimelineEvent::Kind::TouchBegan
                               : ph == TouchPhase::Ended ? TimelineEvent::Kind::TouchEnded
                                                         : TimelineEvent::Kind::TouchMoved;
                    rec.x = x;
                    rec.y = y;
                    recorder.write(rec);
                    break;
                }
                case SDL_KEYDOWN:
                    if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
                        keyBack();
                        rec.kind = TimelineEvent::Kind::KeyBack;
                        recorder.write(rec);
                    } else if (ev.key.keysym.sym == SDLK_BACKSPACE) {
                        IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
                        rec.kind = TimelineEvent::Kind::ImeBackspace;
                        recorder.write(rec);
                    } else if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) {
                        IMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
                        rec.kind = TimelineEvent::Kind::ImeEnter;
                        recorder.write(rec);
                    } else if (ev.key.keysym.sym == SDLK_F12) {
                        // Not recorded, so a replay does not repeat it. The frame number in the
                        // name keeps shots from different frames apart.
                        saveScreenshot(view.get(), "elf-player-" + std::to_string(frame) + ".png");
                    }
                    break;
                case SDL_TEXTINPUT: {
                    // Typed characters go to the field attached to the input method.
                    const std::string typed = ev.text.text;
                    // On an ime line these two words name keys, so recording them as text would
                    // replay as a key press. They are neither inserted nor recorded.
                    if (typed.empty() || typed == "backspace" || typed == "enter") break;
                    IMEDispatcher::sharedDispatcher()->dispatchInsertText(typed.c_str(), int(typed.size()));
                    rec.kind = TimelineEvent::Kind::ImeText;
                    rec.text = typed;
                    recorder.write(rec);
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        // The call also changes the state, so it must run once per event; false
                        // means the background steps have already run.
                        if (!window.minimized()) break;
                        enterBackground();
                        rec.kind = TimelineEvent::Kind::Background;
                        recorder.write(rec);
                    } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                        if (!window.restored()) break; // un-maximised, not back from the background
                        enterForeground();
                        rec.kind = TimelineEvent::Kind::Foreground;
                        recorder.write(rec);
                    }
                    break;
                default:
                    break;
                }
            }
            if (quit) break;
        }

        director->mainLoop();
        if (samplePeak) residentPeak.sample();
        // The frame that asked to end is finished first. This and the next test come before the
        // pacing, so there is no wait after the last frame.
        if (director->isEnding()) break;
        // With --frames 3 the third mainLoop is the last one.
        if (opt.frames > 0 && frame >= opt.frames) break;

        // A window keeps the animation interval; headless runs as fast as it can.
        // A frame with time to spare is shown before the wait; a late one when
        // the next starts drawing, so its rasterising overlaps the next update.
        if (!opt.headless) {
            double interval = director->getAnimationInterval();
            // Measured from the planned start, not from now, so the time spent in the frame is
            // part of the interval. The cast is needed because seconds held as a double do not
            // convert implicitly to the clock's integer ticks.
            auto due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(interval));
            if (due > std::chrono::steady_clock::now()) view->presentFrame();
            std::this_thread::sleep_until(due);
            // Starting from due keeps small oversleeps from adding up. After a long stall the
            // backlog is cut to 100 ms: at 1/60 of a second per frame about six frames then run
            // without waiting, rather than thirty after half a second.
            frameStart = std::max(due, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
        }
    }
    finish(exitCode);
    return exitCode;
}
