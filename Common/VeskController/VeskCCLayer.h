/*
 * Declares a layer that can be named and can receive events through a listener of its own. The
 * transition, update and enable hooks do nothing by default and are there for subclasses to
 * override.
 */
#pragma once
#include "Common/VeskEventListener.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include <string>

namespace VESK {

// A named layer with its own event listener; the lighter sibling of a controller.
class VeskCCLayer : public engine::Layer {
public:
    // Null when init() fails.
    static VeskCCLayer* create(); // autoreleased
    VeskCCLayer();
    ~VeskCCLayer() override;

    // The pointer is valid only until the name is set again or the layer is destroyed.
    virtual const char* getCCLayerName() { return _name.c_str(); }
    virtual void setCCLayerName(const char* name) { _name = name ? name : ""; }
    virtual engine::FiniteTimeAction* getInTransition() { return nullptr; }
    virtual engine::FiniteTimeAction* getOutTransition() { return nullptr; }
    virtual engine::Layer* getCCLayer() { return this; }
    virtual void updateCCLayer(VeskObject* data) { (void)data; }
    virtual void setLayerEnabled(bool enabled) { (void)enabled; }

    // The function type is a member of engine::Ref, so a subclass must cast its method to it when
    // registering.
    void registerEvent(uint32_t eventId, VeskEventCallFunc0 func) { _listener->addEvent(eventId, func); }
    void registerEvent(uint32_t eventId, VeskEventCallFunc1 func) { _listener->addEvent(eventId, func); }
    VeskEventListener* getEventListener() const { return _listener.get(); }

private:
    std::string _name = "this layer has no name";
    engine::RefPtr<VeskEventListener> _listener;
};

} // namespace VESK
