#pragma once
#include "Extends/node/ElfNode.h"
#include "engine/base/RefPtr.h"
#include <map>
#include <string>
#include <vector>

namespace elf {

class BatchDrawer;
class FullPropertyKeyFrame;
class ModifierController;

// Plays flash-style key-frame animations over its descendants: named
// ModifierControllers whose tracks drive descendants by name, one at a time,
// optionally cross-fading from the pose on screen into the first pose of the
// next animation over a fixed number of milliseconds. It can draw its whole
// subtree as one batch and carries two free vec4 shader parameters
// ("params0", "params1").
//
// States: idle (no current animation), playing (current set), cross-fading
// (next set, no current), and paused over any of these.
class FlashMainNode : public ElfNode {
public:
    static FlashMainNode* create();
    FlashMainNode();
    ~FlashMainNode() override;

    bool init() override;
    void update(float dt) override;
    void visit() override;

    // Framework descendants in pre-order, the node itself left out; a child
    // that is not a framework node hides its subtree.
    static void getAllNodes(engine::Node* node, std::vector<ElfNode*>* nodes);

    // Binds every animation's tracks to the descendants of their names (in
    // name order), makes the cross-fade controller when a fade length is set,
    // and spreads the node's program over its subtree again.
    void scanf();
    void resetListener();
    // A STAY controller at 20 fps with one two-key track per node; `recreate`
    // replaces an existing one. Nothing without a fade length.
    void createTransitionController(std::vector<ElfNode*>* nodes, bool recreate);
    // Readies the fade into `next`: first keys from the pose on screen, second
    // keys from next's first pose (or the first pose faded out, for a node next
    // keeps invisible throughout).
    void setTransitionController(ModifierController* next);

    // Stores the controller under `name`, adopting the caller's reference (a
    // controller under that name is released). Refused, and logged, for null
    // or for a controller this player already holds under another name.
    bool addModifierController(const char* name, ModifierController* controller);
    bool holdsModifierController(ModifierController* controller) const;
    ModifierController* getModifierControllerByName(const char* name) const;
    ModifierController* getCurrModifierController() const { return _current; }
    ModifierController* getNextModifierController() const { return _next; }
    // The cross-fade controller, made (STAY) when there is none; the name is
    // not used.
    ModifierController* getTransitionModifierControllerByName(const char* name);
    ModifierController* getTransitionController() const { return _transition; }
    const std::map<std::string, ModifierController*>& getAnimations() const { return _animations; }

    void play(const char* name) { playWithCallback(name, 0); }
    void playWithCallback(const char* name, int scriptHandler);
    // Plays frames startFrame..endFrame `loops` times (looping when loops > 1).
    void splay(const char* name, int startFrame, int endFrame, int loops, int scriptHandler = 0);

    void setPaused(bool paused) { _paused = paused; }
    bool getPaused() const { return _paused; }
    void setTransitionMills(int ms) { _transitionMills = ms; }
    int getTransitionMills() const { return _transitionMills; }
    int getTransitionElapsed() const { return _transitionElapsed; }
    // On only when the subtree binds as one batch ("Flash %s batch bind failed!" otherwise).
    void setBatchDraw(bool batch);
    bool getBatchDraw() const { return _batchDraw; }
    BatchDrawer* getBatchDrawer() const { return _batchDrawer.get(); }

    void setShaderVertFrag(const char* vertexFile, const char* fragmentFile);
    virtual void setVect(int index, float x, float y, float z, float w);
    virtual void buildCustomUniforms();
    // Uploads the parameters the program has, then its built-in uniforms. The
    // visit runs it first whenever the program has either parameter.
    virtual void setCustomUniforms();
    const float* getVect(int index) const { return index == 0 || index == 1 ? _vects[index] : nullptr; }
    int getUniformLocation(int index) const { return index == 0 || index == 1 ? _locations[index] : -1; }

private:
    ModifierController* beginPlay(const char* name, int scriptHandler);
    static void spreadProgram(engine::Node* node, engine::ShaderProgram* program);

    float _vects[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    int _locations[2] = {-1, -1};
    int _transitionMills = 0;
    int _transitionElapsed = 0;
    bool _paused = false;
    bool _batchDraw = false;
    ModifierController* _transition = nullptr; // owned reference
    ModifierController* _current = nullptr;    // one of _animations
    ModifierController* _next = nullptr;       // one of _animations
    std::map<std::string, ModifierController*> _animations; // owned references
    engine::RefPtr<BatchDrawer> _batchDrawer;
};

} // namespace elf
