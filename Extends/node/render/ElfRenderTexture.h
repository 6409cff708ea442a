#pragma once
#include "Extends/node/ElfNode.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Texture2D.h"

namespace engine {
class Image;
class RenderTexture;
class Sprite;
} // namespace engine

namespace elf {

// A framework node that draws its own subtree into an off-screen texture and
// shows that picture through a display sprite child. The subtree is drawn into
// the texture in the update walk: once after creation, again on request, or
// every frame with auto refresh; in between the sprite shows the last picture.
class ElfRenderTexture : public ElfNode {
public:
    static ElfRenderTexture* create(int w, int h);
    static ElfRenderTexture* create(int w, int h, engine::Texture2D::PixelFormat format);
    static ElfRenderTexture* create(int w, int h, engine::Texture2D::PixelFormat format, GLenum depthStencilFormat);
    // Native only: the alias flag is set before the texture is made.
    static ElfRenderTexture* create(int w, int h, bool alias);

    // Script forms: pixel formats as numbers (0 RGBA8888, 1 RGB888, 2 A8);
    // another number builds nothing and logs.
    static ElfRenderTexture* createForScript(int w, int h, int format, unsigned int depthStencilFormat = 0);
    bool initForScript(int w, int h, int format, unsigned int depthStencilFormat = 0);
    // As newCCImage, autoreleased: scripts never release by hand.
    engine::Image* newImageForScript();

    ElfRenderTexture();
    ~ElfRenderTexture() override;

    bool initWithWidthAndHeight(int w, int h, engine::Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int w, int h, engine::Texture2D::PixelFormat format, GLenum depthStencilFormat);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    void end();
    // "end" is a reserved word for scripts.
    void endToLua() { end(); }
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    void clearStencil(int stencilValue);

    // The caller owns the one reference of the new image; null (logged) for
    // textures other than RGBA8888.
    engine::Image* newCCImage();
    bool saveToFile(const char* path);
    bool saveToFile(const char* name, int format);

    void setNeedRefresh(bool v) { _needRefresh = v; }
    bool getNeedRefresh() const { return _needRefresh; }
    void setAutoRefresh(bool v) { _autoRefresh = v; }
    bool getAutoRefresh() const { return _autoRefresh; }
    void setAlias(bool v) { _alias = v; }
    bool getAlias() const { return _alias; }

    virtual engine::Sprite* getSprite();
    virtual void setSprite(engine::Sprite* sprite);
    // The texture drawn into (the node's own image, if any, is separate).
    engine::Texture2D* getRenderTexture() const;
    engine::Texture2D::PixelFormat getPixelFormat() const { return _pixelFormat; }

    // The texture keeps its contents only while the GL context lives; nothing
    // is saved on going to the background.
    void listenToBackground(engine::Ref* object);


    void update(float dt) override;
    // The picture stays centred on the content.
    void setContentSize(const engine::Size& size) override;
    using engine::Node::setContentSize;
    void setBlendMode(int src, int dst) override;

    // How many times the subtree has been drawn into the texture.
    unsigned int getRefreshCount() const { return _refreshCount; }

private:
    void placeSprite();
    engine::RefPtr<engine::RenderTexture> _target; // frame buffer and texture; not in the tree
    engine::RefPtr<engine::Sprite> _sprite;        // a child
    engine::Texture2D::PixelFormat _pixelFormat = engine::Texture2D::PixelFormat::RGBA8888;
    bool _needRefresh = true;
    bool _autoRefresh = false;
    bool _alias = true;
    bool _refreshing = false;
    engine::Size _pictureSize; // points
    unsigned int _refreshCount = 0;
};

} // namespace elf
