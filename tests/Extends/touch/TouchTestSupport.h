#pragma once
#include "ElfTestSupport.h"
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/TouchNode.h"
#include "engine/view/GLView.h"
#include "engine/scene/Director.h"
#include <string>
#include <vector>

namespace elf_testing {

// Answers each report as told and writes down what it was asked.
struct RecordingDecoder : elf::BasicEventDecoder {
    bool acceptDown = true, acceptMove = true, acceptUp = true;
    std::vector<std::string>* log = nullptr;
    std::string name;
    struct Move { float x, y, dx, dy; };
    std::vector<Move> moves;
    int downs = 0, ups = 0;
    float upTotalX = 0, upTotalY = 0;

    static RecordingDecoder* make(const std::string& name = "", std::vector<std::string>* log = nullptr) {
        auto* d = engine::autoreleased(new RecordingDecoder());
        d->name = name;
        d->log = log;
        return d;
    }
    void note(const char* what) {
        if (log) log->push_back(name + ":" + what);
    }
    bool onTouchMove(float x, float y, float dx, float dy) override {
        moves.push_back({x, y, dx, dy});
        note("move");
        return acceptMove;
    }
    bool onTouchDwon(float, float) override {
        ++downs;
        note("down");
        return acceptDown;
    }
    bool onTouchUp(float, float) override {
        ++ups;
        upTotalX = getTotalMoveX();
        upTotalY = getTotalMoveY();
        note("up");
        return acceptUp;
    }
};

// A running framework scene on a 480 x 320 frame whose points are pixels;
// touches go in through the view (window pixels, origin top left).
class TouchTest : public ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        savedDynamic = elf::TouchNode::sDynamicPriority;
        scene = elf::ElfScene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step();
    }
    void TearDown() override {
        elf::TouchNode::sDynamicPriority = savedDynamic;
        ElfTest::TearDown();
    }
    // A touch node of the given size whose lower left corner is (x, y) from
    // the lower left corner of its parent (the scene spans the frame).
    template <class T = elf::TouchNode>
    static T* place(T* n, float x, float y, float w, float h, float parentW = 480, float parentH = 320) {
        n->setContentSize(engine::Size(w, h));
        n->setAnchorPoint(engine::Point(0, 0));
        n->setPosition(engine::Point(x - parentW / 2, y - parentH / 2));
        return n;
    }
    static elf::TouchNode* touchNode(float x, float y, float w, float h, elf::BasicEventDecoder* decoder) {
        elf::TouchNode* n = place(elf::TouchNode::create(), x, y, w, h);
        n->setEventDecoder(decoder);
        return n;
    }
    // World point (origin bottom left) to the window pixel the view takes.
    void touch(int phase, float x, float y, int id = 1) {
        int ids[1] = {id};
        float xs[1] = {x};
        float ys[1] = {320.0f - y};
        switch (phase) {
        case 0: view()->handleTouchesBegin(1, ids, xs, ys); break;
        case 1: view()->handleTouchesMove(1, ids, xs, ys); break;
        case 2: view()->handleTouchesEnd(1, ids, xs, ys); break;
        default: view()->handleTouchesCancel(1, ids, xs, ys); break;
        }
    }
    elf::ElfScene* scene = nullptr;
    bool savedDynamic = false;
};

} // namespace elf_testing
