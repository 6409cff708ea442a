#pragma once
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include <vector>

namespace engine {

class ShaderProgram;
class Sprite;

// Shows part of a sprite as a gauge. Radial: a pie swept clockwise from twelve
// o'clock about the midpoint (counter-clockwise when reversed), drawn as a
// triangle fan. Bar: a rectangle growing from the midpoint along the axes
// weighted by the bar change rate, drawn as a strip; reversed, the two strips
// around that rectangle show instead. Midpoint and rate are fractions of the
// sprite (0..1, y up). The geometry follows the sprite's quad, so trimmed,
// flipped and rotated atlas frames come out right.
class ProgressTimer : public NodeRGBA {
public:
    enum Type { kTypeRadial = 0, kTypeBar = 1 };

    static ProgressTimer* create(Sprite* sprite);
    static ProgressTimer* progressWithSprite(Sprite* sprite) { return create(sprite); }

    ProgressTimer();
    ~ProgressTimer() override;
    // Radial, 0 %, midpoint (0.5, 0.5), rate (1, 1), anchor (0.5, 0.5), the
    // content size of the sprite; the sprite's colour and opacity become the timer's.
    virtual bool initWithSprite(Sprite* sprite);

    Type getType() const { return _type; }
    void setType(Type type);
    float getPercentage() const { return _percentage; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite.get(); }
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    const Point& getMidpoint() const { return _midpoint; }
    // Clamped to the unit square.
    void setMidpoint(const Point& midpoint);
    const Point& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Point& rate);

    // The sprite shows this node's displayed colour and opacity.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override;

    void updateProgress();
    void updateColor();
    void draw() override;

    const std::vector<V2F_C4B_T2F>& getVertexData() const { return _vertices; }

    // The geometry alone, for other nodes that cut a sprite the same way.
    // Vertices are in the sprite's space and take the colour of its quad.
    static void buildRadialVertices(Sprite* sprite, float percentage, const Point& midpoint, bool reverse,
                                    std::vector<V2F_C4B_T2F>& out);
    static void buildBarVertices(Sprite* sprite, float percentage, const Point& midpoint, const Point& changeRate,
                                 bool reverse, std::vector<V2F_C4B_T2F>& out);
    // Draws vertices built above with the sprite's texture and blend function.
    static void drawVertices(Sprite* sprite, ShaderProgram* program, const std::vector<V2F_C4B_T2F>& vertices,
                             Type type, bool reverse);

private:
    void pushColorToSprite();

    Type _type = kTypeRadial;
    float _percentage = 0;
    RefPtr<Sprite> _sprite;
    std::vector<V2F_C4B_T2F> _vertices; // empty until built; rebuilt lazily after a change
    Point _midpoint{0.5f, 0.5f};
    Point _barChangeRate{1, 1};
    bool _reverseDirection = false;
};

} // namespace engine
