// Memory over time: the showcase's tour (samples/showcase/tour.timeline) played
// over and over for 20,000 frames headless through elf-player, in one run.
// Figure: peak RSS at the end. Anchor: the peak RSS of the same run after its
// first tour (target: growth after warm-up at most 1 MiB). Also printed: the
// peak after two tours. The player logs its peak at the end of each tour (the
// timeline's "memory" event): the highest resident size at the end of a frame,
// read every frame. The kernel's high-water mark (VmHWM, ru_maxrss) is printed
// beside it but is no measure here: the kernel brings it up to date only when
// memory is unmapped, so it missed the lists screen's peak by up to 1.5 MiB,
// by a different amount each run, and once read lower at a tour's end than the
// resident size logged a thousand frames before.
//
// The run is made twice: with the driver as it comes (llvmpipe rasterising on
// its own threads) and with its rasteriser in step with the frame
// (LP_NUM_THREADS=0). In step, what grows is what the engine, the scripts and
// the driver's caches keep. With threads, the driver also holds the frames it
// still rasterises at a frame's end (about 4.5 MiB at the lists screen: with a
// glFinish before each reading, a diagnosis only, the first tour peaks at
// 145.4-145.8 MiB instead of 149.8-151.1) and the growth moves more from run to
// run. Nine runs with threads, five in step: with threads, growth 1.1-2.9 MiB
// from the first tour and 0.4-2.1 MiB from the second (drained before each
// reading, 1.4-1.7 and 0.1-0.7); in step, 0.58-1.01 MiB and 0.05-0.81 MiB. The
// threads' extra part was not traced further: heaptrack slows our thread
// enough that the driver keeps up, and the difference goes.
//
// Earlier this benchmark took each figure from a run of its own (a one-tour run,
// a two-tour run, the long run) on the grounds that a fixed-step replay repeats
// itself. Its memory does not: six one-tour runs of the same build peaked
// anywhere in 152.7-157.3 MiB (the driver's threads and buffers are timed by the
// machine), more than the growth being measured. Within one run the three
// figures share that luck.
//
// What grew, and what was done (probes every N frames: VmRSS/VmHWM, mallinfo2,
// the Lua heap before and after a full collection, live handlers, live Refs by
// type, GL object names, /proc/self/smaps; one screen's segment of the tour
// replayed alone; an LD_PRELOAD shim logging allocations of 1 MB and more):
// - All the growth is in [heap], glibc's main arena; libLLVM, swrast and the
//   anonymous maps stay level.
// - A split transition made a window-sized texture (960x640, 2.4 MB of driver
//   storage) for each of its two grids on every visit; the heap did not reuse
//   the freed blocks: +4.8 MB per visit of the transitions screen. Grid effects
//   now borrow kept window textures (Grabber::createWindowTexture).
// - Handlers crept by about 5 a tour, Refs by about 42: the framework screen
//   raised an error on its second visit (a second ElfResMap:setScale) after
//   starting a director clock nobody stopped; a settled drag piece and its seat
//   kept each other (piece -> seat list -> seat -> child piece); the scheduler
//   retained a target with no timers left for good, so each controller
//   transition shell (no node) kept itself and both controllers it switched.
//   All fixed; per screen, handlers, Refs and the heap in use after a full
//   collection now return to their level after the first visit.
// - The Lua heap: the collector lets it reach twice what is live before a
//   cycle ends; the showcase now collects in full at each screen switch
//   (about 3 MiB less growth over the run).
// - The grid effects' two kept window textures (4.8 MB at 960x640) were held
//   for good; they now go with a purge of unused textures and a new window size.
// What is left is not ours to free. At the end of tours 1 to 5, after a full
// collection: live handlers 14, 14, 14, 14, 14; live Refs 253 each time; GL
// textures 48, programs 7, frame buffers 0 each time; heap in use 29.27, 29.55,
// 29.62, 29.63, 29.64 MB (Lua 2.86, then 3.05 MB); yet glibc's main arena
// grows 59.3, 61.0, 61.3, 61.7, 61.8 MB, the free space inside it 30.0 to
// 32.2 MB. The peak is reached at the lists screen, whose 1,000 rows each
// make a label texture (about 9 MB of driver storage, about 18 MB in use at
// its peak, freed when it is left), but the creep has no one source: with 100
// rows the peak is 17 MB lower and the growth still 2.5 MiB; a vertex stream
// that is never orphaned (no 256 KB driver block ~70 times a tour) gives 3.1.
// Caches first filled by the screens after the lists screen
// (textures, glyphs, the modules of flash, textclock, dials) count as growth
// too: the first tour's peak is reached at the lists screen, before them.
// Diagnosis only, not shipped: with MALLOC_MMAP_THRESHOLD_=131072 the growth is
// 1.4 MiB (0.2 MiB after two tours), with MALLOC_ARENA_MAX=1 2.8 MiB, as
// shipped 2.8-3.4 MiB (0.3-1.5 MiB after two tours); malloc_trim every 25
// frames does not stop the creep: glibc's fragmentation under the driver's
// allocations.
// Later (figures from one run each):
// - A replaced scene's freed pages now go back to the system at the end of the
//   frame (Director, engine/base/Memory.*): the first tour's peak 157.0-157.6 ->
//   154.4-154.8 MiB, and it moves less from run to run. The script state's
//   memory sits in chunks of its own (engine/script/ScriptHeap.*), out of the
//   heap the nodes and the driver share.
// - Where the peak is reached, each tour: the end of the lists screen (its 1,000
//   rows, each with a label texture, still alive while the menu is built for the
//   way back). heaptrack at that frame in the first and the second tour (two
//   runs stopped there, diffed): the blocks in use differ by 0.1-0.4 MB, of
//   which the driver's per-draw blocks are most; yet the peak is 1-1.5 MB
//   higher the second time. The rest is placement: the rows land in the holes
//   the first tour left, among blocks that live on, instead of on fresh heap.
//   The same tour with 100 rows grows 0.3-0.9 MiB; with 1,000 rows and 20
//   labels (no textures for the rest) 1.3-1.4 MiB. At the frame the rows are
//   built (3,070 and 7,670) the difference is 0.69 MB, most of it the script
//   state's big tables (the boxes and collectable lists keyed by object, whose
//   slot arrays Lua grows and never shrinks) taking their next size.
// - The network and gestures screens' few KB a visit of heap in use: glibc's
//   per-thread caches of freed blocks (7 a size, ~35 threads, mostly the
//   driver's) filling, counted as in use; with them off
//   (GLIBC_TUNABLES=glibc.malloc.tcache_count=0) ten visits change the heap by
//   under 200 B, and the whole tour's heap in use after tours 2-5 is level
//   within 4 KB. Objects, handlers, the Lua heap, files and threads are level
//   from the second visit.
// - Tried and dropped, no change within the noise: engine objects (every Ref)
//   from size classes of their own; the script heap's classes up to 64 KiB;
//   giving pages back every 5 or 30 frames instead of at scene switches.
// - The driver allocates on our thread's heap as it draws: 64 KiB binning
//   blocks, up to 75 in a frame of the dials screen, freed after rasterising;
//   1 MiB upload buffers for client-side vertex arrays (lines, polygons, colour
//   layers), replaced when full; shader variants compiled on first use (43 in
//   the first tour, 2 of them on the dials screen). Pinning the mmap threshold
//   at 128 KiB, one arena, or no trim threshold: 0.5-2.2 MiB, within the noise;
//   at 64 KiB or less the binning blocks are mapped and unmapped every frame and
//   a run slows to a crawl.
// Later still (peaks sampled each frame, probes at the same frames of each tour;
// the figures above this point are the kernel's high-water mark):
// - Each label's pixels were copied into an image that waited for the end of
//   the frame; the lists screen's 1,000 rows, made in one frame, held 1,000 of
//   them at once. Now the pixels go straight into the texture and scratch
//   images go at once: the first tour's peak fell by 5 MiB (155.3 -> 150.1,
//   sampled each frame).
// - Script object ids only ever grew, so after the first tour the two tables
//   keyed by them held their entries as hash nodes (40 bytes, 4,096 of them at
//   the lists screen) instead of array slots (16 bytes). Ids of objects gone
//   are now handed out again; the script heap at the lists screen is the same
//   from the second tour on.
// - What is left, rasteriser in step: the heap in use at the lists screen's
//   peak is 0.3-0.5 MiB higher in the second tour, then level. The screens
//   after the lists screen (flash, text clock, dials, the labels' links) first
//   fill their caches after the first tour's peak: glyphs (~80 KB), their
//   script modules, the driver's shader variants; and the heap places the
//   rows among what the first tour left.
// - Logging each growth of the heap's end (an LD_PRELOAD shim) showed it grow
//   only where the lists screen is built, by the driver's 64 KiB binning
//   blocks, though the heap had 8-10 MiB free: in holes too small for them.
//   At the peak the heap was 1.5 MiB more resident in the second tour than in
//   the first, but only 0.4 MiB more in use: freed blocks' pages, resident
//   again among the blocks that live on. Pages were given back only after a
//   scene switch; giving them back at the end of every frame (about 0.1 ms a
//   frame here; no change at 10,000 sprites) took the first tour's peak from
//   149.8-151.1 to 147.9-149.2 MiB. Growth with threads, seven runs: 0.57-0.88
//   MiB in four, 1.22 in one made beside another run, 2.05 and 2.08 in two
//   whose first tour peaked low (147.9, 148.1; the others 148.7-149.2); it was
//   1.1-2.9. In step, six runs: 0.67-0.95 (was 0.58-1.01). From the second
//   tour on it is 0.00-0.28 MiB, so what is left is mostly the caches the
//   screens after the lists screen fill in the first tour, and with threads
//   how the driver's frame in flight falls at the first tour's peak.
//   The cost is the walk of the free blocks and the faults of touching the
//   pages again: 1,000 sprites headless 1.5-1.7 -> 1.4-2.4 ms a frame (four
//   runs each, alternated); 10,000 within the noise. Cheaper rules did less:
//   returning pages only after a frame that ended more resident than the last
//   return left it (that is 4 frames in 10: each return's pages fault back in),
//   with threads 0.56-2.09 MiB, in step 0.68-1.01; only after a frame that
//   ended more resident than the frame of the last return did (a steady frame
//   then returns nothing), 1.09-1.37 and 0.60-0.62; every 10 frames, with
//   threads 1.08-1.55. The script heap's chunks (2 MiB) are the same from the
//   first tour on.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ELF_SOURCE_DIR
#define ELF_SOURCE_DIR "."
#endif
#ifndef ELF_PLAYER_PATH
#define ELF_PLAYER_PATH "build/player/elf-player"
#endif

namespace {

struct Event {
    int frame;
    std::string rest;
};

// The tour's touches and keys, without its screenshots and its quit, and a
// tap on the back button before its end; the tour's length is the frame of
// its quit.
bool readTour(const std::string& path, std::vector<Event>& events, int& length) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    length = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        Event e;
        if (!(s >> e.frame)) continue; // comments and blank lines
        std::getline(s, e.rest);
        if (e.rest.find("screenshot") != std::string::npos) continue;
        if (e.rest.find("quit") != std::string::npos) {
            length = e.frame;
            continue;
        }
        events.push_back(e);
    }
    if (length == 0 && !events.empty()) length = events.back().frame + 60;
    // The tour ends on a screen; each round goes back to the menu (the back
    // button) so the next starts where the first did.
    if (!events.empty() && events.back().frame < length - 40) {
        events.push_back(Event{length - 40, " touch began 0 90 50"});
        events.push_back(Event{length - 38, " touch ended 0 90 50"});
    }
    return length > 0;
}

std::string writeTimeline(const std::vector<Event>& tour, int length, int frames, const std::string& path) {
    std::ofstream out(path);
    out << "# the showcase tour, repeated\n";
    for (int base = 0; base < frames; base += length) {
        for (const Event& e : tour)
            if (base + e.frame < frames) out << base + e.frame << e.rest << "\n";
        if (base + length < frames) out << base + length << " memory\n";
    }
    out << frames << " memory\n" << frames << " quit\n";
    return path;
}

// One player run; its log goes to logPath. Returns the kernel's peak resident
// set of the run in KiB, or -1. inStep: the driver rasterises on our thread.
long runPlayer(const std::string& timeline, const std::string& writable, const std::string& logPath, bool inStep) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (FILE* devnull = std::fopen("/dev/null", "w")) {
            dup2(fileno(devnull), 1);
            dup2(fileno(devnull), 2);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        if (inStep) setenv("LP_NUM_THREADS", "0", 1);
        std::string game = std::string(ELF_SOURCE_DIR) + "/samples/showcase";
        execl(ELF_PLAYER_PATH, ELF_PLAYER_PATH, "--headless", "--plain-scripts", "--writable", writable.c_str(),
              "--log", logPath.c_str(), "--input", timeline.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_soak: the player ended with status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return -1;
    }
    return usage.ru_maxrss;
}

// The peaks the player logged ("memory: frame F, peak resident X MiB, ..."), by frame.
std::vector<std::pair<int, double>> loggedPeaks(const std::string& logPath) {
    std::vector<std::pair<int, double>> peaks;
    std::ifstream in(logPath);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find("memory: frame ");
        if (at == std::string::npos) continue;
        int frame = 0;
        double mib = 0;
        if (std::sscanf(line.c_str() + at, "memory: frame %d, peak resident %lf MiB", &frame, &mib) == 2)
            peaks.emplace_back(frame, mib);
    }
    return peaks;
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 20000;
    std::vector<Event> tour;
    int length = 0;
    if (!readTour(std::string(ELF_SOURCE_DIR) + "/samples/showcase/tour.timeline", tour, length)) {
        std::fprintf(stderr, "bench_soak: cannot read the showcase tour\n");
        return 2;
    }
    if (frames < 2 * length) frames = 2 * length;
    char dir[] = "/tmp/elf-soak-XXXXXX";
    if (!mkdtemp(dir)) return 2;
    std::string base = dir;
    std::string timeline = writeTimeline(tour, length, frames, base + "/soak.timeline");
    int failed = 0;
    for (bool inStep : {false, true}) {
        // Each run on a writable folder and a log of its own: nothing the first
        // saved reaches the second.
        const std::string run = inStep ? "/in-step" : "/threads";
        long kernelPeak = runPlayer(timeline, base + run + "-writable", base + run + ".log", inStep);
        std::vector<std::pair<int, double>> peaks = loggedPeaks(base + run + ".log");
        if (kernelPeak < 0) {
            ++failed;
            continue;
        }
        auto at = [&](int frame) {
            for (auto& p : peaks)
                if (p.first == frame) return p.second;
            return -1.0;
        };
        double first = at(length), second = at(2 * length), end = at(frames);
        if (first < 0 || second < 0 || end < 0) {
            std::fprintf(stderr, "bench_soak: the player logged no peak at frames %d, %d and %d\n", length,
                         2 * length, frames);
            ++failed;
            continue;
        }
        std::printf("bench_soak (%s): peak RSS %.1f MiB after the first tour (%d frames), %.1f MiB after %d frames: "
                    "growth %.2f MiB (target at most 1 MiB); %.1f MiB after two tours (%d frames), %.2f MiB from "
                    "there (one run; the kernel's high-water mark for it %.1f MiB)\n",
                    inStep ? "rasteriser in step" : "driver threads", first, length, end, frames, end - first, second,
                    2 * length, end - second, kernelPeak / 1024.0);
    }
    std::string clean = "rm -rf '" + base + "'";
    if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "bench_soak: %s left behind\n", dir);
    if (failed) return 1;
    return 0;
}
