#pragma once
#include "Extends/node/ElfNode.h"
#include <vector>

namespace elf {

// A framework node showing part of an image as a gauge: a pie swept about the
// midpoint (radial) or a bar grown from it (bar). The geometry is the engine
// progress timer's; the node takes part in framework positioning, colour
// cascading and the update walk. ElfProgressTo animates its percentage.
class ElfProgressTimer : public ElfNode {
public:
    enum { kTypeRadial = 0, kTypeBar = 1 };

    // A null sprite gives an empty gauge until one is set.
    static ElfProgressTimer* create(engine::Sprite* sprite = nullptr);
    static ElfProgressTimer* progressWithSprite(engine::Sprite* sprite) { return create(sprite); }
    ~ElfProgressTimer() override;
    virtual bool initWithSprite(engine::Sprite* sprite);

    virtual void setSprite(engine::Sprite* sprite);
    engine::Sprite* getSprite() const { return _sprite.get(); }
    // 0 radial, 1 bar; other values draw nothing.
    virtual void setType(int type);
    int getType() const { return _type; }
    virtual void setReverseProgress(bool reverse);
    void setReverseDirection(bool reverse) { setReverseProgress(reverse); }
    bool isReverseDirection() const { return _reverseProgress; }
    // Stored without rebuilding (the document reader's form).
    void storeReverseDirection(bool reverse) { _reverseProgress = reverse; }
    // Clamped to [0, 100]; an unchanged value does nothing.
    virtual void setPercentage(float percentage);
    virtual float getPercentage() { return _percentage; }
    void setMidpoint(const engine::Point& p);
    const engine::Point& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const engine::Point& r);
    const engine::Point& getBarChangeRate() const { return _barChangeRate; }

    void setAnchorPoint(const engine::Point& anchor) override;
    void setColor(const engine::Color3B& color) override;
    const engine::Color3B& getColor() override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override;

    virtual void updateProgress();
    void updateColor() override;
    void draw() override;

    const std::vector<engine::V2F_C4B_T2F>& getVertexData() const { return _vertices; }

protected:
    void freeVertices() { _vertices.clear(); }

    int _type = kTypeRadial;
    float _percentage = 0;
    engine::RefPtr<engine::Sprite> _sprite;
    std::vector<engine::V2F_C4B_T2F> _vertices; // empty = none; rebuilt at the next update
    engine::Point _midpoint{0.5f, 0.5f};
    engine::Point _barChangeRate{1, 1};
    bool _reverseProgress = false;
};

} // namespace elf
