/*
 * Records the requested state name, then walks the children once and shows or hides each
 * SimpleAnimateNode by comparing its name; other kinds of children are left alone.
 */
#include "Extends/node/animate/MultiSimpleAnimateNode.h"
#include "Extends/node/animate/SimpleAnimateNode.h"
#include "engine/base/Log.h"

#include <vector>

using namespace engine;

namespace elf {

MultiSimpleAnimateNode* MultiSimpleAnimateNode::create() {
    auto* node = new MultiSimpleAnimateNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

bool MultiSimpleAnimateNode::setState(const char* state) {
    if (!state) {
        log("MultiSimpleAnimateNode::setState: no state name given");
        return false;
    }
    if (_state == state) return true;
    // Stored before the children are searched, so a name without a match still becomes the current
    // state, and asking for it again returns true.
    _state = state;
    const std::string hashed = std::string("#") + state;
    bool matched = false;
    if (getChildrenCount() == 0) return false;
    // A retained copy, so the loop holds even if a visibility change alters the child list.
    std::vector<RefPtr<Ref>> children = getChildren()->data();
    for (auto& ref : children) {
        auto* child = dynamic_cast<SimpleAnimateNode*>(static_cast<Node*>(ref.get()));
        if (!child) continue;
        const char* name = child->getName();
        if (_state == name || hashed == name) {
            child->setVisible(true); // a hidden one restarts from frame 0
            child->setPaused(false);
            matched = true;
        } else {
            child->setVisible(false);
            child->setPaused(true);
        }
    }
    return matched;
}

} // namespace elf
