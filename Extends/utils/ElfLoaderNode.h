#pragma once
#include "Extends/node/ElfNode.h"
#include "app/IndexListener.h"
#include <string>
#include <vector>

namespace elf {

// Preloads a list of image files into the texture cache, one per frame while it
// is in the running scene (paused during scene transitions), reporting progress.
class ElfLoaderNode : public ElfNode {
public:
    static ElfLoaderNode* create();
    ElfLoaderNode();

    void addLoad(const char* file);
    // 100 for an empty list, else loaded × 100 / files.
    int getProgress() const;
    bool hasCompleted() const { return getProgress() >= 100; }

    void setListener(int handler) { _listener->setListener(handler); }
    void resetListener() { _listener->unregisterScriptHandler(); }
    void setListenerFunc(engine::Ref* target, SEL_IndexListener func) { _listener->setListenerFunc(target, func); }
    void executeListener(int progress) { _listener->trigger(progress); }

    // Around each file's load; nothing by default.
    virtual void beforeLoad() {}
    virtual void afterLoad() {}

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    engine::RefPtr<IndexListener> _listener;
    int _loaded = 0;
    std::vector<std::string> _files;
    // Textures loaded so far, kept while the node is in the scene.
    engine::RefPtr<engine::Array> _textures;
};

} // namespace elf
