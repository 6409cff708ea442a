/*
 * Declares a scene node that shows part of a texture, and the interface it uses to expose its
 * texture and blend function. The sprite keeps its source rectangle, flips and opacity mode beside
 * the quad held in _quad. For batched drawing it also carries a batch pointer, an atlas index, a
 * transform and dirty flags. The setters defined inline here just store their value, so calling
 * one neither rebuilds the quad nor marks the sprite dirty.
 */
#pragma once
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

// Lets code change a texture or blend function without knowing the concrete node type. The virtual
// destructor makes deletion through a TextureProtocol pointer run the full destructor chain.
class TextureProtocol {
public:
    virtual ~TextureProtocol() = default;
    virtual Texture2D* getTexture() = 0;
    virtual void setTexture(Texture2D* texture) = 0;
    virtual void setBlendFunc(BlendFunc blend) = 0;
    virtual BlendFunc getBlendFunc() = 0;
};

// A textured quad: a rectangle of a texture (possibly a rotated, trimmed atlas
// frame), coloured, flipped and blended.
class Sprite : public NodeRGBA, public TextureProtocol {
public:
    static Sprite* create();
    static Sprite* create(const char* file);
    static Sprite* create(const char* file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const char* name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    // The overloads are separate virtual functions. A subclass that overrides one hides the others
    // by name unless it adds a using declaration.
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name);
    virtual bool initWithFile(const char* file);
    virtual bool initWithFile(const char* file, const Rect& rect);

    // TextureProtocol. A null texture is replaced by a small white one.
    Texture2D* getTexture() override { return _texture.get(); }
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(BlendFunc blend) override { _blendFunc = blend; }
    BlendFunc getBlendFunc() override { return _blendFunc; }

    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect);
    // The returned reference aliases the sprite's own field, so take a copy if the old rectangle
    // is needed after a change.
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Point& getOffsetPosition() const { return _offsetPosition; }
    const Point& getUnflippedOffsetPositionFromCenter() const { return _unflippedOffsetPositionFromCenter; }
    // Stores the value alone; _offsetPosition and the quad keep what they had.
    void setUnflippedOffsetPositionFromCenter(const Point& p) { _unflippedOffsetPositionFromCenter = p; }

    virtual void setDisplayFrame(SpriteFrame* frame);
    virtual bool isFrameDisplayed(SpriteFrame* frame);
    virtual SpriteFrame* displayFrame();

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return _flipX; }
    bool isFlipY() const { return _flipY; }

    // RGBA with quad refresh.
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override { return _opacityModifyRGB; }
    virtual void updateColor();

    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }
    // Gives write access to the vertices. Writing through this reference does not touch _dirty, so
    // the flag still describes the state before the edit.
    V3F_C4B_T2F_Quad& quad() { return _quad; }

    // Batch membership: drawn by a batch rather than by itself.
    Node* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(Node* batch);
    bool isDirty() const { return _dirty; }
    // Affects this sprite's flag only; _recursiveDirty is held separately.
    void setDirty(bool d) { _dirty = d; }
    bool isRecursiveDirty() const { return _recursiveDirty; }
    void setDirtyRecursively(bool d);
    bool shouldBeHidden() const { return _shouldBeHidden; }
    void setShouldBeHidden(bool h) { _shouldBeHidden = h; }
    const AffineTransform& getTransformToBatch() const { return _transformToBatch; }
    void setTransformToBatch(const AffineTransform& t) { _transformToBatch = t; }
    unsigned int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(unsigned int i) { _atlasIndex = i; }

    void draw() override;
    void markDirty() override;
    void setVertexZ(float z) override;

    static Texture2D* whiteTexture();

protected:
    void setTextureCoords(const Rect& rect);
    void updateBlendFunc();

    RefPtr<Texture2D> _texture;
    // A raw pointer, because a counted reference back to the batch would form a cycle and neither
    // object would be released.
    Node* _batchNode = nullptr; // the batch holds its sprites
    // Starts at 0, so the number alone cannot tell an unassigned sprite from one given index 0.
    unsigned int _atlasIndex = 0;
    bool _dirty = false, _recursiveDirty = false, _hasChildren = false, _shouldBeHidden = false;
    AffineTransform _transformToBatch;
    BlendFunc _blendFunc;
    Rect _rect;
    bool _rectRotated = false;
    Point _offsetPosition;
    Point _unflippedOffsetPositionFromCenter;
    V3F_C4B_T2F_Quad _quad;
    bool _opacityModifyRGB = true;
    bool _flipX = false, _flipY = false;
};

} // namespace engine
