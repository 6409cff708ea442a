#pragma once
#include "Common/CommonParamer.h"
#include "Common/VeskEventListener.h"
#include "Common/VeskObject.h"
#include "engine/actions/Action.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/Scene.h"

namespace VESK {

// The numbers a controller's script handler receives.
enum ScriptControllerState {
    tOnInit = 1,
    tOnEnter = 2,
    tOnInTransitionStart = 3,
    tOnInTransitionEnd = 4,
    tOnBack = 5,
    tOnLeave = 6,
    tOnOutTransitionStart = 7,
    tOnOutTransitionEnd = 8,
    tOnRelease = 9,
    tDidReceiveMemoryWarning = 10,
    tIsKeepAlive = 11,
    tSetEnabled = 12,
    tGetTargetName = 13,
};

// One screen: a layer its owner hands in, and the steps of its life reported
// to a script handler. Script controllers are plain instances whose behaviour
// lives in that handler.
class VeskController : public VeskObject {
public:
    // One reference for the caller (not autoreleased): the manager takes it over.
    static VeskController* create();
    VeskController();
    ~VeskController() override;

    virtual void onInit();
    virtual void onEnter();
    virtual void onInTransitionStart();
    virtual void onInTransitionEnd();
    virtual void onBack();
    virtual void onLeave();
    virtual void onOutTransitionStart();
    virtual void onOutTransitionEnd();
    virtual void onRelease();
    virtual void didReceiveMemoryWarning();
    // True only when the script handler answers non-zero to tIsKeepAlive.
    virtual bool isKeepAlive();
    // Stores the flag under "Enable", then tells the script (tSetEnabled).
    virtual void setEnabled(bool enabled);

    const char* getControllerName() const { return _name ? _name->getCString() : ""; }
    void setControllerName(const char* name);

    void putExtraData(VeskObject* data) { _extraData = data; }
    VeskObject* getExtraData() const { return _extraData.get(); }

    engine::Layer* getLayer() const { return _layer.get(); }
    // The old layer is cleaned up (actions and callbacks stopped) and released,
    // but stays where it is in the tree.
    void setLayer(engine::Layer* layer);

    void setInTransition(engine::FiniteTimeAction* action);
    engine::FiniteTimeAction* getInTransition();
    void setOutTransition(engine::FiniteTimeAction* action);
    engine::FiniteTimeAction* getOutTransition();
    engine::Dictionary* getProperties() const { return _properties.get(); }

    // Pops the current controller: manager pop(none, transition).
    void popSelf(class VeskTransitionShell* transition = nullptr);

    // Takes over the handler; the previous one is released.
    void registerScriptHandler(int handler);
    void unregisterScriptHandler();
    int getScriptHandler() const { return _scriptHandler; }

    void registerEvent(uint32_t eventId, VeskEventCallFunc0 func);
    void registerEvent(uint32_t eventId, VeskEventCallFunc1 func);
    void registerEvent(uint32_t eventId, int scriptHandler);
    VeskEventListener* getEventListener() const { return _listener.get(); }

    // "CUR" = running controller's name, "LAST" = the one below the top of the
    // history ("" for none); the script handler gets (13, bag). Autoreleased.
    CommonParamer* getControllerTargetName();

    // Calls the handler with (state, flag): the "Enable" value for tSetEnabled,
    // false otherwise. 0 without a handler or script engine.
    int onScript(int state);

private:
    void notify(const char* step, int state);

    engine::RefPtr<engine::Layer> _layer;
    engine::RefPtr<VeskObject> _extraData;
    engine::RefPtr<engine::String> _name;
    engine::RefPtr<VeskEventListener> _listener;

protected:
    engine::RefPtr<engine::Dictionary> _properties;
    int _scriptHandler = 0;
};

} // namespace VESK
