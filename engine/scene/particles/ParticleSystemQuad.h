#pragma once
#include "engine/base/RefPtr.h"
#include "engine/scene/particles/ParticleSystem.h"

namespace engine {

class TextureAtlas;

// A particle system drawn as one textured, coloured, rotated square per
// particle, all in one draw call. Without a texture nothing is drawn.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const char* plistFile);
    static ParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    ParticleSystemQuad();
    ~ParticleSystemQuad() override;
    bool init() override { return initWithTotalParticles(150); }
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    void setTotalParticles(unsigned int n) override;

    void setTexture(Texture2D* texture) override;
    // Particles show this rectangle of the texture, in points.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void setDisplayFrame(SpriteFrame* frame);

    void draw() override;
    TextureAtlas* getTextureAtlas() const { return _atlas.get(); }

protected:
    void updateQuadWithParticle(unsigned int index, const Particle& particle, const Point& newPosition) override;

private:
    void applyTexture(Texture2D* texture, const Rect& rect, bool rotated);
    void initTexCoordsWithRect(const Rect& pointRect);

    RefPtr<TextureAtlas> _atlas; // one quad per particle slot; the first getParticleCount() are live
    Rect _textureRect;
    bool _rectRotated = false; // the rectangle is a frame packed a quarter turn clockwise
};

} // namespace engine
