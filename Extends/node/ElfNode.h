#pragma once
#include "Extends/node/ITabManager.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"
#include <string>

namespace engine {
class Action;
class SpriteFrame;
class Texture2D;
} // namespace engine

namespace elf {

class BatchDrawer;

// Base of every framework node. Positions are framework positions: measured
// from the centre of the parent's content size to this node's anchor point, and
// turned into the engine position whenever the parent's size changes or the
// node is added. The image is named by a resid resolved through ElfResMap;
// loading may be deferred to ElfLoader, and reduced images are shown by an
// inner child scaled back up.
class ElfNode : public engine::Sprite, public virtual ITabManager {
public:
    static ElfNode* create();
    ElfNode();
    ~ElfNode() override;
    bool init() override;

    virtual void setResid(const char* resid);
    virtual const char* getResid();
    // Stops everything running on the node first: a new framework action
    // always replaces the previous ones.
    virtual void runElfAction(engine::Action* action);
    virtual float getWidth();
    virtual float getHeight();
    virtual void setWidth(float width);
    virtual void setHeight(float height);
    virtual void setColorf(float r, float g, float b, float a);
    virtual void setColori(int r, int g, int b, int a);
    // World point strictly inside the node's rectangle.
    virtual bool isTouchInSize(float x, float y);
    virtual void reload();
    virtual void setBlendMode(int src, int dst);
    virtual bool isInClipRange(float x, float y);
    virtual void setNeedLayout();
    engine::Array* getTabNodeManage() override;
    virtual engine::Texture2D* getCurrentTexture();
    virtual bool updateTransformForBatch(BatchDrawer* drawer, int index);
    virtual void setNodePaused(bool paused);
    virtual bool getNodePaused();

    // --- identity
    void setName(const char* name);
    const char* getName() const { return _name.c_str(); }
    ElfNode* findNodeByName(const char* name);
    void setOrder(int order) { setZOrder(order); }
    int getOrder() const { return getZOrder(); }
    void setAsTabManage();

    // --- images
    engine::SpriteFrame* load(const char* resid);
    engine::SpriteFrame* getFrameFromCache(const char* name);
    void setDisplayFrame2(engine::SpriteFrame* frame);
    bool isImageShown() const { return _imageShown; }
    bool isScaleChild() const { return _isScaleChild; }
    ElfNode* getScaleChild() const { return _scaleChild; }
    engine::Array* getResFrames() const { return _resFrames.get(); }

    // --- programs
    void setETCAlphaEnable(bool enable);
    bool getETCAlphaEnable() const { return _etcAlpha; }
    // As setETCAlphaEnable, then hands the resulting program to the whole subtree.
    void setETCAlphaDeepEnable(bool enable);
    void updateProgram(engine::Texture2D* texture);

    // --- debug outline
    void setDebug(bool debug) { _debug = debug; }
    bool getDebug() const { return _debug; }
    void setDebugColorf(float r, float g, float b, float a) { _debugColor = engine::Color4F(r, g, b, a); }

    // Kept so that older scripts keep running; they have no effect.
    void setTopChild(engine::Node*) {}
    void setFreeDraw(bool) {}
    bool getFreeDraw() { return false; }
    void setDrawSelf(bool) {}

    // Nearest scroll container above, found on entering the scene.
    ElfNode* getClipNode() const { return _clipNode; }
    // The batch transform with an explicit root (what the drawer's root is).
    bool updateTransformForBatchRoot(engine::Node* root);

    // --- engine hooks
    void update(float dt) override;
    void setPosition(const engine::Point& position) override;
    const engine::Point& getPosition() override;
    using engine::Node::setPosition;
    using engine::Node::getPosition;
    void setContentSize(const engine::Size& size) override;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void draw() override;
    void visit() override;
    // Unlike the engine sprite: a null texture stays null, and the blend
    // function is left alone.
    void setTexture(engine::Texture2D* texture) override;

protected:
    void drawDebugOutline();

    bool _nodePaused = false;
    ElfNode* _clipNode = nullptr; // an ancestor, held without a reference
    bool _imageShown = true;
    engine::RefPtr<engine::Array> _resFrames;
    bool _etcAlpha = false;
    bool _debug = false;
    engine::Color4F _debugColor{1, 1, 1, 1};
    engine::RefPtr<engine::Array> _tabNodeManage;
    std::string _resid = "nil";
    std::string _name;
    engine::Point _framePosition;
    bool _isScaleChild = false;
    ElfNode* _scaleChild = nullptr; // owned as a child
};

} // namespace elf
