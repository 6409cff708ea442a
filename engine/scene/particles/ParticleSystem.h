#pragma once
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Dictionary;
class Texture2D;

constexpr float kParticleDurationInfinity = -1;
constexpr float kParticleStartSizeEqualToEndSize = -1;
constexpr float kParticleStartRadiusEqualToEndRadius = -1;

// Small, fast, seedable generator: a particle system's look depends only on
// its seed and its steps, so runs and tests repeat exactly.
class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 1) { setSeed(seed); }
    void setSeed(uint32_t seed) { _state = seed ? seed : 0x9e3779b9u; }
    uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uniform in [-1, 1].
    float minus1To1() { return float(next() >> 8) / float(1u << 23) - 1.0f; }

private:
    uint32_t _state;
};

struct Particle {
    Point pos;
    Point startPos;
    Color4F color;
    Color4F deltaColor;
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;
    float deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    Point dir;
    float radialAccel = 0;
    float tangentialAccel = 0;
    // Radius mode.
    float angle = 0;
    float degreesPerSecond = 0;
    float radius = 0;
    float deltaRadius = 0;
};

// An emitter of particles described by a property list: emission, life,
// motion (gravity mode: direction, speed, gravity and radial/tangential
// acceleration; radius mode: particles circling the emitter at a changing
// radius), colours, sizes and spins, each with a variance. It runs when in the
// running scene; drawing is the subclass's.
class ParticleSystem : public Node, public TextureProtocol {
public:
    enum Mode { kModeGravity = 0, kModeRadius = 1 };
    // Free: live particles stay where they were emitted when the system moves.
    // Relative: they follow the system's position but not its parents'.
    // Grouped: they move with the system.
    enum PositionType { kPositionTypeFree = 0, kPositionTypeRelative = 1, kPositionTypeGrouped = 2 };

    // Larger descriptions are refused as malformed.
    static constexpr unsigned int kMaxParticlesLimit = 100000;
    static const char* const kTextureLoadError;

    static ParticleSystem* create(const char* plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    ParticleSystem();
    ~ParticleSystem() override;

    // Reads the description and, when it names one, its "textureFileName"
    // (next to the description, else through the search paths).
    virtual bool initWithFile(const char* plistFile);
    // The emitter keys only; textures are the caller's business.
    virtual bool initWithDictionary(Dictionary* dictionary);
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    // Seeds of later systems come from one stream, so every run repeats.
    static void setDefaultRandomSeed(uint32_t seed);
    void setRandomSeed(uint32_t seed) { _random.setSeed(seed); }

    bool addParticle();
    void stopSystem();
    // Kills every particle and starts emitting again.
    void resetSystem();
    bool isFull() const { return _particleCount == _totalParticles; }
    bool isActive() const { return _isActive; }
    unsigned int getParticleCount() const { return _particleCount; }
    const Particle* getParticles() const { return _particles.data(); }

    void update(float dt) override;
    void updateWithNoTime() { update(0); }
    void onEnter() override;
    void onExit() override;

    // --- description
    unsigned int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(unsigned int n);
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    float getElapsed() const { return _elapsed; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode m) { _emitterMode = m; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType t) { _positionType = t; }
    const Point& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Point& p) { _sourcePosition = p; }
    const Point& getPosVar() const { return _posVar; }
    void setPosVar(const Point& p) { _posVar = p; }
    float getLife() const { return _life; }
    void setLife(float v) { _life = v; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getAngle() const { return _angle; }
    void setAngle(float v) { _angle = v; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float v) { _angleVar = v; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float v) { _emissionRate = v; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float v) { _startSize = v; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float v) { _endSize = v; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float v) { _startSpin = v; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float v) { _endSpin = v; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool v) { _autoRemoveOnFinish = v; }

    // Gravity mode.
    const Point& getGravity() const { return _gravity; }
    void setGravity(const Point& g) { _gravity = g; }
    float getSpeed() const { return _speed; }
    void setSpeed(float v) { _speed = v; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float v) { _speedVar = v; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float v) { _radialAccel = v; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float v) { _tangentialAccel = v; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }
    bool getRotationIsDir() const { return _rotationIsDir; }
    void setRotationIsDir(bool v) { _rotationIsDir = v; }
    // Radius mode.
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float v) { _startRadius = v; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float v) { _startRadiusVar = v; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float v) { _endRadius = v; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float v) { _endRadiusVar = v; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float v) { _rotatePerSecond = v; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { _rotatePerSecondVar = v; }

    // --- drawing state
    Texture2D* getTexture() override { return _texture.get(); }
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(BlendFunc blend) override { _blendFunc = blend; }
    BlendFunc getBlendFunc() override { return _blendFunc; }
    // Colours premultiplied by their alpha when set.
    void setOpacityModifyRGB(bool v) { _opacityModifyRGB = v; }
    bool isOpacityModifyRGB() const { return _opacityModifyRGB; }
    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);

protected:
    virtual void initParticle(Particle* particle);
    // Writes the drawing data of the live particle at `index`.
    virtual void updateQuadWithParticle(unsigned int index, const Particle& particle, const Point& newPosition);
    virtual void postStep() {}
    // Premultiplies by default for premultiplied textures under the default blend.
    void updateBlendFunc();

    std::vector<Particle> _particles;
    unsigned int _totalParticles = 0;
    unsigned int _particleCount = 0;
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _isActive = true;
    bool _autoRemoveOnFinish = false;

    float _duration = kParticleDurationInfinity;
    Mode _emitterMode = kModeGravity;
    PositionType _positionType = kPositionTypeFree;
    Point _sourcePosition, _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _emissionRate = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    Point _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;

    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc{kBlendOne, kBlendOneMinusSrcAlpha};
    bool _opacityModifyRGB = false;
    ParticleRandom _random;
};

} // namespace engine
