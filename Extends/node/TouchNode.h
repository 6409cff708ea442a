#pragma once
#include "Extends/node/ElfNode.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDelegate.h"
#include <vector>

namespace engine {
class ElfTouchHandler;
}

namespace elf {

class BasicEventDecoder;

// A framework node that takes touches: while it is in the running scene it is
// a framework handler of the touch dispatcher and hands every report to its
// decoder. An accepted report stops the dispatch unless the node is penetrable.
// The node decides where it can be hit (its content rectangle, or a polygon
// around its centre); the decoder decides what the reports mean.
//
// With dynamic priority on, priorities follow the draw order: each frame the
// scene resets a counter and every touch node visited takes the counter and
// lowers it, so nodes drawn on top (later) are asked first.
class TouchNode : public ElfNode, public engine::TouchDelegate {
public:
    static constexpr int kDefaultPriority = 128;

    static TouchNode* create();
    TouchNode();
    ~TouchNode() override;

    bool elfTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchMoved(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // Holds one reference on the decoder and makes this node its delegate.
    virtual void setEventDecoder(BasicEventDecoder* decoder);
    virtual BasicEventDecoder* getEventDecoder();
    // A vertex relative to the node's centre, in points; polygon mode stays as it is.
    virtual void addTouchBoundPoint(float x, float y);
    bool isTouchInSize(float x, float y) override;

    // Forwarded to the decoder (false without one).
    virtual void setTouchEnable(bool enable);
    virtual bool getTouchEnable();
    void setPenetrate(bool penetrate) { _penetrate = penetrate; }
    bool getPenetrate() const { return _penetrate; }
    // Taken at the next registration; in dynamic mode the next visit overwrites it.
    void setPriorityLevel(int priority) { _priorityLevel = priority; }
    int getPriorityLevel() const { return _priorityLevel; }
    void setUseTouchBounds(bool use) { _useTouchBounds = use; }
    bool getUseTouchBounds() const { return _useTouchBounds; }
    const std::vector<engine::Point>& getTouchBounds() const { return _touchBounds; }
    engine::ElfTouchHandler* getTouchHandler() const { return _handler; }

    void onEnter() override;
    void onExit() override;
    void visit() override;

    static void setStaticTouchPriority(int priority) { sStaticTouchPriority = priority; }
    static int getStaticTouchPriority() { return sStaticTouchPriority; }
    static void setDynamicPriority(bool dynamic) { sDynamicPriority = dynamic; }
    static bool getDynamicPriority() { return sDynamicPriority; }

    // Registration and dynamic priority of any framework touch delegate that
    // is a node (touch nodes and the nodes that take touches themselves).
    static engine::ElfTouchHandler* registerElfDelegate(engine::TouchDelegate* delegate, int priority);
    static void unregisterElfDelegate(engine::TouchDelegate* delegate);
    static void takeDynamicPriority(engine::TouchDelegate* delegate, engine::Node* node, int& priority,
                                    engine::ElfTouchHandler*& handler);

    static bool sDynamicPriority;
    static int sStaticTouchPriority;

protected:
    // The decoder's answer, turned into "stop the dispatch here".
    bool answer(bool accepted) const { return accepted && !_penetrate; }
    // Priority from the frame's counter, pushed to the dispatcher when it changed.
    void takeDynamicPriority();

    int _priorityLevel = kDefaultPriority;
    std::vector<engine::Point> _touchBounds;
    bool _useTouchBounds = false;
    bool _penetrate = false;
    // The dispatcher's registration, cached while in the running scene; the
    // dispatcher owns it.
    engine::ElfTouchHandler* _handler = nullptr;
    engine::RefPtr<BasicEventDecoder> _eventDecoder;
};

} // namespace elf
