#pragma once
#include "engine/scene/Scene.h"
#include <vector>

namespace engine {

class MenuItem;

// The touch priority menus register with unless told otherwise.
constexpr int kMenuHandlerPriority = -128;

// A layer of menu items: a swallowing targeted touch handler that selects the
// item under a touch, follows the finger from item to item, and activates the
// selected item when the touch ends on it.
class Menu : public LayerRGBA {
public:
    enum State { kStateWaiting = 0, kStateTrackingTouch = 1 };

    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    static Menu* createWithArray(Array* items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    bool initWithArray(Array* items);

    // Only menu items can be children.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup) override;
    using Node::removeChild;

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // Changes the priority of the current registration at once, and of later ones.
    void setHandlerPriority(int priority);

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

protected:
    MenuItem* itemForTouch(Touch* touch);

    bool _enabled = true;
    State _state = kStateWaiting;
    MenuItem* _selectedItem = nullptr; // one of our children, which we own
};

} // namespace engine
