// Layout builds: a document of 1,000 ElfNodes with the common attributes, and
// each of the showcase's own documents, read and built through
// XMLFactory::create (file read, checked parse, converters, the reference
// pass), headless. Figure: build time and elements per second.
// Anchor: a bare TinyXML parse of the same bytes, in the same run (target: the
// build at most 2x the parse).
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLFactory.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/view/GLView.h"
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

#ifndef ELF_SOURCE_DIR
// With this fallback the showcase is looked up relative to the working directory: started
// elsewhere than the source root, registerShowcase() finds no documents and registers none.
#define ELF_SOURCE_DIR "."
#endif

// The set-up runs once, on the first call, and its outcome is kept, failure included. The search
// path comes before the sprite frames because the plist's name is relative to the showcase folder,
// as are the document names given to build() and parse().
bool headless() {
    static HeadlessGLView* v = [] {
        HeadlessGLView* hv = HeadlessGLView::create(960, 640);
        if (hv) {
            GLView::setShared(hv);
            Director::getInstance()->setOpenGLView(hv);
            Director::getInstance()->setProjection(Projection::k2D);
            FileUtils::getInstance()->addSearchPath(std::string(ELF_SOURCE_DIR) + "/samples/showcase", true);
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/showcase.plist");
        }
        return hv;
    }();
    return v != nullptr;
}

// 1,000 ElfNodes: ten rows of containers with 99 children each, every element
// with the attributes a layout tool writes.
const std::string& thousandPath() {
    // The file is written on the first call only; later calls return the same path. The benchmarks
    // call it as an argument, before their timed loops begin.
    static std::string path = [] {
        std::ostringstream x;
        x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest>\n";
        int n = 0;
        // With open set, the tag is left unclosed for children to follow, and the caller must
        // write the closing tag. Positions form a grid of 40 columns, 24 points apart: node 999
        // gets 39 * 24 - 480 = 456 and 24 * 24 - 320 = 256.
        auto node = [&](int i, bool open) {
            x << "<ElfNode FullName=\"n" << i << "\" Name=\"n" << i << "\" Visible=\"true\" Position=\"" << (i % 40) * 24 - 480
              << "," << (i / 40) * 24 - 320 << "\" Scale=\"1,1\" Z=\"" << i % 3 << "\" Rotate=\"" << i % 360
              << "\" Color=\"1,1,1,1\" Resid=\"images/logo.png\" BlendSrc=\"770\" BlendDst=\"771\" UseSettedSize=\"false\""
              << " Size=\"0,0\" AnchorPosition=\"0.5,0.5\"" << (open ? ">" : "/>") << "\n";
        };
        // Each round writes one container and 99 children, 100 elements, so n runs from 0 to 999
        // and every name is unique: the second container is n100.
        for (int row = 0; row < 10; ++row) {
            node(n++, true);
            for (int c = 0; c < 99; ++c) node(n++, false);
            x << "</ElfNode>\n";
        }
        x << "</manifest>\n";
        // The process id keeps two runs at the same time from writing to one file.
        std::string p = "/tmp/elf-bench-layout-" + std::to_string(::getpid()) + ".xml";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone reads it.
        std::ofstream(p) << x.str();
        return p;
    }();
    return path;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the element itself and, by recursion, every element below it; text and comments are
// passed over. The generated document gives 1,001: its 1,000 nodes and the manifest root.
int countElements(const TiXmlElement* e) {
    int n = 1;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) n += countElements(c);
    return n;
}

int elementsOf(const std::string& bytes) {
    TiXmlDocument doc;
    doc.Parse(bytes.c_str());
    return doc.RootElement() ? countElements(doc.RootElement()) : 0;
}

void build(benchmark::State& state, const std::string& path) {
    if (!headless()) {
        state.SkipWithError("no headless GL");
        return;
    }
    // The resolved path serves only the element count, taken before timing. The factory gets the
    // path as given, so its own lookup and file read fall inside the measured time.
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    int elements = elementsOf(readAll(full));
    elf::XMLFactory* factory = elf::XMLFactory::getInstance();
    for (auto _ : state) {
        elf::NodeSet* set = factory->create(path.c_str());
        if (!set) {
            state.SkipWithError("the document did not build");
            break;
        }
        benchmark::DoNotOptimize(set);
        // Clearing the pool each round keeps finished builds from piling up over the iterations,
        // and the pause keeps that release out of the build time. The set must not be used after
        // this.
        state.PauseTiming();
        PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["elements"] = elements;
    // kIsRate divides the total by the elapsed time: 1,001 elements built 500 times in one second
    // show as 500,500 per second.
    state.counters["elements_per_s"] = benchmark::Counter(double(elements) * state.iterations(), benchmark::Counter::kIsRate);
}

void parse(benchmark::State& state, const std::string& path) {
    // Called for the search path it sets up, which the showcase's relative names need; the parse
    // itself draws nothing, so the result is not tested.
    headless();
    std::string bytes = readAll(FileUtils::getInstance()->fullPathForFilename(path));
    int elements = elementsOf(bytes);
    for (auto _ : state) {
        // The document lives for one iteration, so freeing its tree is timed along with the parse,
        // while build() pauses the clock for its release.
        TiXmlDocument doc;
        doc.Parse(bytes.c_str());
        benchmark::DoNotOptimize(doc.RootElement());
    }
    state.counters["elements"] = elements;
    state.counters["elements_per_s"] = benchmark::Counter(double(elements) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Build1000ElfNodes(benchmark::State& state) { build(state, thousandPath()); }
void BM_AnchorParse1000ElfNodes(benchmark::State& state) { parse(state, thousandPath()); }
BENCHMARK(BM_Build1000ElfNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnchorParse1000ElfNodes)->Unit(benchmark::kMicrosecond);

const char* const kShowcaseDocuments[] = {"layout/menu.xml",   "layout/framework.xml", "layout/containers.xml",
                                          "layout/gestures.xml", "layout/labels.xml",   "layout/curves.xml"};

void registerShowcase() {
    for (const char* doc : kShowcaseDocuments) {
        std::string path = doc;
        // Checks the full path because headless() has not run yet at registration and the search
        // path is not set. A missing document is left out instead of failing.
        if (!FileUtils::getInstance()->isFileExist(std::string(ELF_SOURCE_DIR) + "/samples/showcase/" + path)) continue;
        // The lambda holds its own copy of path: it runs from main() long after this loop's string
        // is gone.
        benchmark::RegisterBenchmark(("BM_Build/" + path).c_str(), [path](benchmark::State& s) { build(s, path); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_AnchorParse/" + path).c_str(), [path](benchmark::State& s) { parse(s, path); })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    registerShowcase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a filter kept both 1,000-node benchmarks from running, this call writes the file first
    // and then removes it, so nothing stays in /tmp either way.
    std::remove(thousandPath().c_str());
    return 0;
}
