#pragma once
#include "engine/actions/ActionAnimate.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace VESK {

// The busy indicator: a dim overlay with a spinner over the running scene.
// Shows and hides are counted; touches are off while it shows.
class VeskIndicator {
public:
    static VeskIndicator* getInstance();

    // Places the spinner (once): an image, or an empty sprite playing an animation.
    void initWith(const engine::Point& point, const char* imageFile);
    void initWith(const engine::Point& point, engine::Animation* animation);

    virtual engine::Animation* getAnimate() { return _animation.get(); }
    virtual void setAnimate(engine::Animation* animation) { _animation = animation; }

    void showIndicator(bool flag = false) { show(true, flag); }
    void hideIndicator(bool flag = true) { show(false, flag); }
    // Shows or hides without moving the count.
    void showWithOutCount();
    void hideWithOutCount();
    void startLoadingAnimation();
    void stopLoadingAnimation();

    int getShowCount() const { return _showCount; }
    engine::LayerColor* getOverlay() const { return _overlay.get(); }
    engine::Sprite* getSpinner() const { return _spinner; }

    static const int kSpinnerActionTag = 1;

    VeskIndicator();
    virtual ~VeskIndicator();

private:
    void show(bool showing, bool flag);

    engine::RefPtr<engine::LayerColor> _overlay;
    engine::Sprite* _spinner = nullptr; // a child of the overlay, which holds it
    engine::RefPtr<engine::Animation> _animation;
    int _showCount = 0;
};

} // namespace VESK
