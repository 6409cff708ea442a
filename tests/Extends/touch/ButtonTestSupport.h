#pragma once
#include "TouchTestSupport.h"
#include "Extends/node/ButtonNode.h"
#include "app/TriggerListener.h"
#include <functional>
#include <string>
#include <vector>

namespace elf_testing {

// Writes down activations (as a native target) and decoder triggers.
struct Recorder : engine::Ref {
    std::vector<std::string> events;
    std::function<void()> onActivate;
    void activated(engine::Ref*) {
        events.push_back("activate");
        if (onActivate) onActivate();
    }
};

struct NamedListener : elf::TriggerListener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> then;
    static NamedListener* make(std::vector<std::string>* log, const std::string& name) {
        auto* l = engine::autoreleased(new NamedListener());
        l->log = log;
        l->name = name;
        return l;
    }
    void trigger(engine::Node*) override {
        log->push_back(name);
        if (then) then();
    }
};

// A plain framework image of a given size (no picture needed for touches).
inline elf::ElfNode* image(float w, float h) {
    elf::ElfNode* n = elf::ElfNode::create();
    n->setContentSize(engine::Size(w, h));
    return n;
}

class ButtonTest : public TouchTest {
protected:
    void TearDown() override {
        elf::ButtonNode::setDeaultSound("");
        TouchTest::TearDown();
    }
    // A 100 x 50 button whose lower left corner is at (x, y) in the scene,
    // activating into the recorder.
    template <class T = elf::ButtonNode>
    T* addButton(T* button, float x = 100, float y = 100) {
        button->setTarget(recorder.get(), menu_selector(Recorder::activated));
        place(button, x, y, 100, 50);
        scene->addChild(button);
        return button;
    }
    elf::ButtonNode* addButton(float x = 100, float y = 100) {
        return addButton(elf::ButtonNode::create(image(100, 50), image(100, 50), image(100, 50)), x, y);
    }
    void tap(float x, float y) {
        touch(0, x, y);
        touch(2, x, y);
    }
    size_t activations() const { return recorder->events.size(); }
    engine::RefPtr<Recorder> recorder{engine::autoreleased(new Recorder())};
};

} // namespace elf_testing
