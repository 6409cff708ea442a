#pragma once
#include "Common/VeskController/VeskController.h"
#include "Extends/node/ElfScene.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include <string>

namespace VESK {

class VeskTransitionShell;
class VeskMenu;
class VeskDialog;
class VeskGuideDialog;
class VeskAnnouncementDialog;

// The one navigator: the root scene and its five planes, the history of
// controller names, the live controllers and the data handed to them, and the
// six navigation operations (each direct or through a transition shell).
class VeskControllerManager : public VeskObject {
public:
    static VeskControllerManager* getInstance();
    // Makes the root scene and hands it to the director to run.
    VeskControllerManager();
    ~VeskControllerManager() override;

    elf::ElfScene* getRootScene() const { return _rootScene.get(); }
    engine::Layer* getControllerLayer() const { return _controllerLayer.get(); }
    VeskController* getRunningController() const { return _runningController; }
    VeskController* getCurrentController() const { return _currentController; }
    // The live controller below the top of the history (none is made).
    VeskController* getLastController();

    // The target of an operation ("push", "replace", "pop", "popTo",
    // "popAboveAnd", "pushTop"), or null.
    const char* getNextControllerName(const char* operation, const char* name = nullptr);

    // 0 when nothing was done.
    int push(const char* name, VeskObject* extraData = nullptr, VeskController* controller = nullptr,
             VeskTransitionShell* shell = nullptr);
    int replace(const char* name, VeskObject* extraData = nullptr, VeskController* controller = nullptr,
                VeskTransitionShell* shell = nullptr);
    // The manager, or null when nothing was done.
    VeskControllerManager* pushTop(const char* name, VeskObject* extraData = nullptr,
                                   VeskController* controller = nullptr, VeskTransitionShell* shell = nullptr);
    VeskControllerManager* pop(VeskController* controller = nullptr, VeskTransitionShell* shell = nullptr);
    VeskControllerManager* popTo(const char* name, VeskController* controller = nullptr,
                                 VeskTransitionShell* shell = nullptr);
    VeskControllerManager* popAboveAnd(const char* name, VeskController* controller = nullptr,
                                       VeskTransitionShell* shell = nullptr);

    // --- history, bottom first, each name once
    void addHistory(const char* name);
    void removeHistory(const char* name);
    bool isInHistory(const char* name);
    const char* getHistoryFirst();
    const char* getHistoryLast();
    const char* getHistoryBefore(const char* name);
    const char* getHistoryAfter(const char* name);
    // Names from the top down to `stop` (included), without the current one;
    // null when none (autoreleased).
    engine::Array* getHistoryAboveAndExceptCurrent(const char* stop);
    engine::Array* getHistory() const { return _history.get(); }
    engine::Dictionary* getControllerInstances() const { return _instances.get(); }
    void logHistory();

    // --- instances and their data
    void addControllerInstance(const char* name, VeskController* controller);
    void removeControllerInstance(const char* name);
    VeskController* initControllerInstance(const char* name);
    VeskController* getAndCreateControllerInstanceIfNecessary(const char* name, bool create);
    void addControllerExtraData(const char* name, VeskObject* data);
    void removeControllerExtraData(const char* name);
    VeskObject* getControllerExtraData(const char* name);
    void addControllerParamBack(const char* name, bool back);
    bool getControllerParamBack(const char* name);
    void addControllerParamReleaseAll(engine::Array* names);
    engine::Array* getControllerParamReleaseAll();
    void addControllerParamCleanupAll(engine::Array* names);
    engine::Array* getControllerParamCleanupAll();

    // --- switching
    void setNextController(VeskTransitionShell* shell, VeskController* in, VeskController* out, bool back);
    void drawController();
    void releaseControllers();
    void cleanupControllers();

    // --- planes
    void showMenu(VeskMenu* menu);
    void hideMenu(VeskMenu* menu);
    void showDialog(VeskDialog* dialog);
    void hideDialog(VeskDialog* dialog);
    void showGuideDialog(VeskGuideDialog* guide);
    void hideGuideDialog(VeskGuideDialog* guide);
    void showAnnouncementDialog(VeskAnnouncementDialog* announcement);
    void hideAnnouncementDialog(VeskAnnouncementDialog* announcement);
    bool hasDialog() const { return _dialogs->count() > 0; }
    bool hasAnnouncement() const { return _announcements->count() > 0; }
    engine::Array* getDialogInstances() const { return _dialogs.get(); }
    engine::Array* getMenuInstances() const { return _menus.get(); }
    engine::Array* getGuideInstances() const { return _guides.get(); }
    engine::Array* getAnnouncementInstances() const { return _announcements.get(); }
    void setControllerEnabled(bool enabled);
    void setMenuEnabled(bool enabled);
    void setDialogEnabled(bool enabled);
    void setGuideEnabled(bool enabled);
    void setAnnouncementEnable(bool enabled);

    // --- memory
    void lowMemoryDevice(bool low) { _lowMemory = low; }
    bool isLowMemoryDevice() const { return _lowMemory; }
    // Purges unused frames and textures once, on the next frame.
    void releaseUnusedTextureNF();
    void releaseUnusedTexture(float seconds);

    // The shell that is finishing lets its own replace through.
    void setShellFinishing(bool finishing) { _shellFinishing = finishing; }

private:
    bool refuseWhileShellRuns(const char* operation);
    VeskController* prepare(const std::string& name, VeskObject* extraData, VeskController* controller);
    // The named controller an operation on the current one switches to,
    // prepared, its name in `target`; null when the operation may not run.
    VeskController* prepareSwitch(const char* operation, const char* name, VeskObject* extraData,
                                  VeskController* controller, std::string& target);
    // The controllers left behind: released, cleaned up, and the switch drawn.
    void leave(engine::Array* names);
    VeskController* instance(const std::string& name) const;
    void setList(const char* key, engine::Array* names);
    engine::Array* namesWithCurrent(engine::Array* more);
    void forgetController(VeskController* controller);

    VeskController* _currentController = nullptr; // not retained: the instance table holds it
    VeskController* _nextController = nullptr;    // not retained
    VeskController* _runningController = nullptr; // not retained
    engine::RefPtr<elf::ElfScene> _rootScene;
    engine::RefPtr<engine::Layer> _controllerLayer, _menuLayer, _dialogLayer, _guideLayer, _announcementLayer;
    engine::RefPtr<engine::Array> _dialogs, _menus, _guides, _announcements;
    engine::RefPtr<engine::Array> _history;
    engine::RefPtr<engine::Dictionary> _instances;
    engine::RefPtr<engine::Dictionary> _extraData;
    engine::RefPtr<engine::Dictionary> _params;
    bool _lowMemory = false;
    bool _shellFinishing = false;
    std::string _nextName; // storage of getNextControllerName's answer
};

} // namespace VESK
