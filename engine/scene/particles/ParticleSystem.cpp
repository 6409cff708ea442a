/*
 * Loads, emits and simulates particles, leaving the drawing to hooks that a subclass overrides. A
 * description passes through initWithFile(), initWithDictionary() and initWithTotalParticles(),
 * which sizes a fixed pool; the texture is applied last. The live particles are packed at the
 * front of _particles, in slots 0 to _particleCount - 1, and update() emits into the next slot,
 * then ages, moves and removes. Each system rolls its variances from its own generator, seeded
 * from a stream that all systems share.
 */
#include "engine/scene/particles/ParticleSystem.h"
#include "engine/base/Assert.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

const char* const ParticleSystem::kTextureLoadError = "ParticleSystem: error loading the texture";

namespace {

uint32_t sSeedStream = 0x2545f491u;

// Unsigned arithmetic wraps, which the stream relies on. From a state of 0 the first seed handed
// out is 1013904223.
uint32_t nextSeed() {
    // One step of a linear congruential stream per new system.
    sSeedStream = sSeedStream * 1664525u + 1013904223u;
    return sSeedStream;
}

// Reads numbers out of a description; a value that is not a finite number
// marks the description malformed.
class Reader {
public:
    explicit Reader(Dictionary* d) : _d(d) {}

    bool has(const char* key) const { return _d->objectForKey(key) != nullptr; }

    // A missing key yields the fallback and is no error; a key that is present but unusable marks
    // the description bad. "12 " is accepted, while "12px", an empty text and "1e999" are refused.
    double number(const char* key, double fallback = 0) {
        if (!has(key)) return fallback;
        const String* s = _d->valueForKey(key);
        if (!s) return fail(key, fallback);
        const char* text = s->getCString();
        char* end = nullptr;
        // strtod reports a range error only through errno and does not clear it on success, so an
        // old value must be wiped first.
        errno = 0;
        double v = std::strtod(text, &end);
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
        if (end == text || (end && *end) || errno == ERANGE || !std::isfinite(v)) return fail(key, fallback);
        return v;
    }
    float f(const char* key, float fallback = 0) { return float(number(key, fallback)); }
    // An unusable value marks the description bad and reads as false.
    bool boolean(const char* key) {
        if (!has(key)) return false;
        const String* s = _d->valueForKey(key);
        if (!s) return fail(key, 0) != 0;
        return s->boolValue();
    }
    // The prefix "startColor" reads "startColorRed", "startColorGreen" and so on. A missing
    // channel counts as 0, alpha included.
    Color4F color(const char* prefix) {
        std::string p(prefix);
        return Color4F(f((p + "Red").c_str()), f((p + "Green").c_str()), f((p + "Blue").c_str()),
                       f((p + "Alpha").c_str()));
    }
    const std::string& badKey() const { return _badKey; }
    bool bad() const { return !_badKey.empty(); }

private:
    double fail(const char* key, double fallback) {
        // Only the first bad key is kept. Reading continues with fallbacks, so callers can read
        // many values and test bad() once afterwards.
        if (_badKey.empty()) _badKey = key;
        return fallback;
    }
    Dictionary* _d;
    std::string _badKey;
};

// Checked while the value is still a signed int, so a negative number is refused before the
// conversion to unsigned.
bool isBlendFactor(int v) {
    switch (v) {
    case GL_ZERO: case GL_ONE: case GL_SRC_COLOR: case GL_ONE_MINUS_SRC_COLOR: case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA: case GL_DST_ALPHA: case GL_ONE_MINUS_DST_ALPHA: case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR: case GL_SRC_ALPHA_SATURATE: case GL_CONSTANT_COLOR:
    case GL_ONE_MINUS_CONSTANT_COLOR: case GL_CONSTANT_ALPHA: case GL_ONE_MINUS_CONSTANT_ALPHA:
        return true;
    default:
        return false;
    }
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

// Affects systems initialised from now on; existing ones keep the state of their own generators.
// The first system after this call gets the stream's next value, not the seed itself.
void ParticleSystem::setDefaultRandomSeed(uint32_t seed) { sSeedStream = seed; }

// The caller receives an autoreleased object and must retain it to keep it. On failure the
// half-built object is deleted and null is returned.
ParticleSystem* ParticleSystem::create(const char* plistFile) {
    auto* p = new ParticleSystem();
    if (p->initWithFile(plistFile)) return autoreleased(p);
    delete p;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int n) {
    auto* p = new ParticleSystem();
    if (p->initWithTotalParticles(n)) return autoreleased(p);
    delete p;
    return nullptr;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const char* plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    // A null or empty name becomes an empty path, which the next test handles as a file that was
    // not found.
    std::string full = plistFile && *plistFile ? fu->fullPathForFilename(plistFile) : std::string();
    if (full.empty() || !fu->isFileExist(full)) {
        ENGINE_ASSERT(false, "Particles: file not found");
        return false;
    }
    RefPtr<Dictionary> dict(Plist::dictionaryWithContentsOfFile(full));
    if (!dict) {
        log("Particles: cannot read the description %s", plistFile);
        return false;
    }
    // The texture has to wait for this step: setTexture() adjusts the blend function and the
    // premultiply flag from the blend pair read here.
    if (!initWithDictionary(dict.get())) return false;

    const String* textureName = dict->valueForKey("textureFileName");
    if (textureName && textureName->length() > 0) {
        std::string name = textureName->str();
        size_t slash = full.find_last_of('/');
        // For "fx/fire.plist" naming "spark.png" this gives "fx/spark.png". If that file is absent
        // or fails to load, the bare name is tried instead.
        std::string besideDescription = slash == std::string::npos ? name : full.substr(0, slash + 1) + name;
        Texture2D* tex = nullptr;
        if (!FileUtils::isAbsolutePath(name) && fu->isFileExist(besideDescription))
            tex = TextureCache::getInstance()->addImage(besideDescription);
        if (!tex) tex = TextureCache::getInstance()->addImage(name);
        // A texture that cannot be loaded does not fail the initialisation; the system goes on
        // without one.
        if (tex) setTexture(tex);
        else ENGINE_ASSERT(false, kTextureLoadError);
    }
    return true;
}

bool ParticleSystem::initWithDictionary(Dictionary* dict) {
    if (!dict) {
        log("Particles: no description");
        return false;
    }
    Reader r(dict);
    double maxParticles = r.number("maxParticles");
    // A missing key reads as 0 and is refused here. Fractions are cut off later, so 2.9 makes a
    // system of 2 particles.
    if (r.bad() || maxParticles < 1 || maxParticles > kMaxParticlesLimit) {
        log("Particles: invalid maxParticles in config file");
        return false;
    }
    // A missing key means gravity mode, since the fallback 0 equals kModeGravity.
    int emitterType = int(r.number("emitterType"));
    if (r.bad() || (emitterType != kModeGravity && emitterType != kModeRadius)) {
        ENGINE_ASSERT(false, "Invalid emitterType in config file");
        return false;
    }
    // Must run before the fields are filled in, because it resets duration, blend function and
    // emitter mode to their defaults. The call is virtual, so a subclass can set up its own
    // storage here.
    if (!initWithTotalParticles(unsigned(maxParticles))) return false;

    _angle = r.f("angle");
    _angleVar = r.f("angleVariance");
    _duration = r.f("duration", kParticleDurationInfinity);
    if (r.has("blendFuncSource") || r.has("blendFuncDestination")) {
        // If only one of the two keys is given, the other factor keeps its default. The pair is
        // taken over only when both factors are known.
        int src = int(r.number("blendFuncSource", _blendFunc.src));
        int dst = int(r.number("blendFuncDestination", _blendFunc.dst));
        if (isBlendFactor(src) && isBlendFactor(dst)) _blendFunc = BlendFunc{unsigned(src), unsigned(dst)};
        else log("Particles: unknown blend function %d, %d in config file; keeping the default", src, dst);
    }
    _startColor = r.color("startColor");
    _startColorVar = r.color("startColorVariance");
    _endColor = r.color("finishColor");
    _endColorVar = r.color("finishColorVariance");
    _startSize = r.f("startParticleSize");
    _startSizeVar = r.f("startParticleSizeVariance");
    _endSize = r.f("finishParticleSize");
    _endSizeVar = r.f("finishParticleSizeVariance");
    // The source position keys place the node itself; _sourcePosition, the offset inside the node,
    // is left alone.
    setPosition(Point(r.f("sourcePositionx"), r.f("sourcePositiony")));
    _posVar = Point(r.f("sourcePositionVariancex"), r.f("sourcePositionVariancey"));
    _startSpin = r.f("rotationStart");
    _startSpinVar = r.f("rotationStartVariance");
    _endSpin = r.f("rotationEnd");
    _endSpinVar = r.f("rotationEndVariance");
    // Only the keys of the chosen mode are read below, so a malformed value that belongs to the
    // other mode goes unnoticed.
    _emitterMode = Mode(emitterType);
    if (_emitterMode == kModeGravity) {
        _gravity = Point(r.f("gravityx"), r.f("gravityy"));
        _speed = r.f("speed");
        _speedVar = r.f("speedVariance");
        _radialAccel = r.f("radialAcceleration");
        _radialAccelVar = r.f("radialAccelVariance");
        _tangentialAccel = r.f("tangentialAcceleration");
        _tangentialAccelVar = r.f("tangentialAccelVariance");
        _rotationIsDir = r.boolean("rotationIsDir");
    } else {
        // The larger radius is the start and the smaller one the end, so with the usual values
        // particles spiral inwards.
        _startRadius = r.f("maxRadius");
        _startRadiusVar = r.f("maxRadiusVariance");
        _endRadius = r.f("minRadius");
        _endRadiusVar = r.f("minRadiusVariance");
        _rotatePerSecond = r.f("rotatePerSecond");
        _rotatePerSecondVar = r.f("rotatePerSecondVariance");
    }
    // The emission rate below follows from the mean life alone: 300 particles living 2 seconds
    // give 150 per second, about enough to keep the pool full. The variance does not enter.
    _life = r.f("particleLifespan");
    _lifeVar = r.f("particleLifespanVariance");
    // By now many fields have been overwritten, so after a false result the object is only partly
    // configured; create() deletes it.
    if (r.bad()) {
        log("Particles: malformed value for %s in config file", r.badKey().c_str());
        return false;
    }
    // Without a life every particle would be born dead; emit the whole budget per second instead of dividing by zero.
    _emissionRate = _life > 0 ? float(_totalParticles) / _life : float(_totalParticles);
    return true;
}

// Allocates the whole pool at once, so emitting never grows the vector. The emission rate is not
// set here: a system made only from a count emits nothing by itself until setEmissionRate() is
// called.
bool ParticleSystem::initWithTotalParticles(unsigned int n) {
    if (!Node::init()) return false;
    if (n == 0 || n > kMaxParticlesLimit) {
        log("Particles: cannot make a system of %u particles", n);
        return false;
    }
    _totalParticles = n;
    _particles.assign(n, Particle());
    _particleCount = 0;
    _emitCounter = 0;
    _elapsed = 0;
    _isActive = true;
    _blendFunc = BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha};
    _positionType = kPositionTypeFree;
    _emitterMode = kModeGravity;
    _duration = kParticleDurationInfinity;
    _autoRemoveOnFinish = false;
    _random.setSeed(nextSeed());
    return true;
}

// A refused count changes nothing. Shrinking discards the particles in the highest slots, and the
// live count is cut to match so that it never points past the vector.
void ParticleSystem::setTotalParticles(unsigned int n) {
    if (n == 0 || n > kMaxParticlesLimit) {
        log("Particles: cannot hold %u particles", n);
        return;
    }
    _particles.resize(n);
    _totalParticles = n;
    _particleCount = std::min(_particleCount, n);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    initParticle(&_particles[_particleCount]);
    ++_particleCount;
    return true;
}

// Rolls every starting value as base plus variance times a number in [-1, 1]. The slot may still
// hold a dead particle's data, so each field that the current modes read has to be written here.
// Adding, removing or reordering a roll changes the look of every seeded run.
void ParticleSystem::initParticle(Particle* p) {
    ParticleRandom& rnd = _random;
    p->timeToLive = std::max(0.0f, _life + _lifeVar * rnd.minus1To1());
    p->pos.x = _sourcePosition.x + _posVar.x * rnd.minus1To1();
    p->pos.y = _sourcePosition.y + _posVar.y * rnd.minus1To1();

    Color4F start(clamp01(_startColor.r + _startColorVar.r * rnd.minus1To1()),
                  clamp01(_startColor.g + _startColorVar.g * rnd.minus1To1()),
                  clamp01(_startColor.b + _startColorVar.b * rnd.minus1To1()),
                  clamp01(_startColor.a + _startColorVar.a * rnd.minus1To1()));
    Color4F end(clamp01(_endColor.r + _endColorVar.r * rnd.minus1To1()),
                clamp01(_endColor.g + _endColorVar.g * rnd.minus1To1()),
                clamp01(_endColor.b + _endColorVar.b * rnd.minus1To1()),
                clamp01(_endColor.a + _endColorVar.a * rnd.minus1To1()));
    // A particle born dead gets no rates: dividing by its zero life would give infinities.
    const float life = p->timeToLive;
    // Turns a start and end value into a change per second: a size going from 10 to 30 over 4
    // seconds grows by 5 per second.
    auto rate = [life](float from, float to) { return life > 0 ? (to - from) / life : 0.0f; };
    p->color = start;
    p->deltaColor = Color4F(rate(start.r, end.r), rate(start.g, end.g), rate(start.b, end.b), rate(start.a, end.a));

    float startSize = std::max(0.0f, _startSize + _startSizeVar * rnd.minus1To1());
    p->size = startSize;
    // The end size is a sentinel here, compared exactly. In this case no random number is drawn
    // for it, which shifts the rolls that follow.
    if (_endSize == kParticleStartSizeEqualToEndSize) {
        p->deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, _endSize + _endSizeVar * rnd.minus1To1());
        p->deltaSize = rate(startSize, endSize);
    }

    float startSpin = _startSpin + _startSpinVar * rnd.minus1To1();
    float endSpin = _endSpin + _endSpinVar * rnd.minus1To1();
    p->rotation = startSpin;
    p->deltaRotation = rate(startSpin, endSpin);

    // Remembers where the system stood at birth, for update() to compare with its present place.
    // Grouped particles need no such record.
    if (_positionType == kPositionTypeFree) p->startPos = convertToWorldSpace(Point());
    else if (_positionType == kPositionTypeRelative) p->startPos = _position;

    float a = degreesToRadians(_angle + _angleVar * rnd.minus1To1());
    if (_emitterMode == kModeGravity) {
        float s = _speed + _speedVar * rnd.minus1To1();
        p->dir = Point(std::cos(a), std::sin(a)) * s;
        p->radialAccel = _radialAccel + _radialAccelVar * rnd.minus1To1();
        p->tangentialAccel = _tangentialAccel + _tangentialAccelVar * rnd.minus1To1();
        // Angles run anticlockwise but rotation is clockwise, hence the sign: a particle heading
        // straight up (90 degrees) gets -90. This is set once at birth; later changes of direction
        // do not turn the particle.
        if (_rotationIsDir) p->rotation = -radiansToDegrees(p->dir.getAngle());
    } else {
        float startRadius = _startRadius + _startRadiusVar * rnd.minus1To1();
        float endRadius = _endRadius + _endRadiusVar * rnd.minus1To1();
        p->radius = startRadius;
        p->deltaRadius = _endRadius == kParticleStartRadiusEqualToEndRadius ? 0.0f : rate(startRadius, endRadius);
        p->angle = a;
        // Despite the field's name the value is held in radians per second, which update() adds
        // straight to the angle.
        p->degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVar * rnd.minus1To1());
    }
}

// Ends emission only; live particles play out their remaining life.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Particles are only marked dead here. _particleCount stays as it is until the next update() of a
// visible system takes them out.
void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    for (unsigned int i = 0; i < _particleCount; ++i) _particles[i].timeToLive = 0;
}

void ParticleSystem::update(float dt) {
    // Written as a negated test so that NaN is caught along with negative steps.
    if (!(dt >= 0)) dt = 0;
    // _elapsed advances only in this block, so while the emission rate is zero the duration does
    // not run down either.
    if (_isActive && _emissionRate > 0) {
        float rate = 1.0f / _emissionRate;
        // Time does not add up while the pool is full; otherwise a long full spell would release a
        // burst once slots came free.
        if (_particleCount < _totalParticles) _emitCounter += dt;
        // At 10 particles per second rate is 0.1, so a step of 0.25 emits two and carries 0.05
        // over to the next step.
        while (_particleCount < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_duration != kParticleDurationInfinity && _duration < _elapsed) stopSystem();
    }

    Point currentPosition;
    if (_positionType == kPositionTypeFree) currentPosition = convertToWorldSpace(Point());
    else if (_positionType == kPositionTypeRelative) currentPosition = _position;

    // A hidden system goes on emitting above, but its particles neither age nor move until it is
    // visible again.
    if (_visible) {
        unsigned int i = 0;
        // The index moves on only past a survivor. After a removal the same slot holds the former
        // last particle, which has not been stepped yet and must be.
        while (i < _particleCount) {
            Particle& p = _particles[i];
            p.timeToLive -= dt;
            if (p.timeToLive > 0) {
                if (_emitterMode == kModeGravity) {
                    Point radial;
                    // At the exact origin there is no outward direction, so both accelerations are
                    // left at zero for this step.
                    if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos.normalize();
                    // The outward direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
                    Point tangential(-radial.y, radial.x);
                    radial = radial * p.radialAccel;
                    tangential = tangential * p.tangentialAccel;
                    p.dir += (radial + tangential + _gravity) * dt;
                    // Uses the velocity just updated: with dir.y 100, gravity -50 and a step of
                    // 0.1, dir.y becomes 95 and the particle rises 9.5.
                    p.pos += p.dir * dt;
                } else {
                    p.angle += p.degreesPerSecond * dt;
                    p.radius += p.deltaRadius * dt;
                    // The position is computed afresh from angle and radius, so the position
                    // rolled at birth has no effect in this mode. Angle 0 with radius 10 lies at x
                    // = -10.
                    p.pos.x = -std::cos(p.angle) * p.radius;
                    p.pos.y = -std::sin(p.angle) * p.radius;
                }
                p.color.r += p.deltaColor.r * dt;
                p.color.g += p.deltaColor.g * dt;
                p.color.b += p.deltaColor.b * dt;
                p.color.a += p.deltaColor.a * dt;
                p.size = std::max(0.0f, p.size + p.deltaSize * dt);
                p.rotation += p.deltaRotation * dt;

                // Takes back the system's movement since birth. Born at x = 100 with the system
                // now at 130, a particle at local x = 5 is drawn at -25, which is still 105
                // outside. The stored p.pos stays untouched, as the next step builds on it.
                Point newPos = p.pos;
                if (_positionType == kPositionTypeFree || _positionType == kPositionTypeRelative)
                    newPos = p.pos - (currentPosition - p.startPos);
                updateQuadWithParticle(i, p, newPos);
                ++i;
            } else {
                // The last live particle takes the dead one's place.
                if (i != _particleCount - 1) _particles[i] = _particles[_particleCount - 1];
                --_particleCount;
                // Removal from the parent ends the update at once, so postStep() is not called for
                // this step.
                if (_particleCount == 0 && _autoRemoveOnFinish) {
                    unscheduleUpdate();
                    if (_parent) {
                        // The caller still uses this object after update(); let the
                        // frame's pool drain drop it rather than the parent.
                        retain();
                        autorelease();
                        _parent->removeChild(this, true);
                    }
                    return;
                }
            }
        }
    }
    postStep();
}

void ParticleSystem::updateQuadWithParticle(unsigned int, const Particle&, const Point&) {}

void ParticleSystem::setTexture(Texture2D* texture) {
    // Setting the same texture again leaves the blend function and the premultiply flag as they
    // are.
    if (_texture.get() == texture) return;
    _texture = texture;
    updateBlendFunc();
}

// Acts on the default pair only, so a blend chosen by the description or the caller survives. With
// a straight-alpha texture the default's source factor changes to source alpha, since the colours
// have not been multiplied yet.
void ParticleSystem::updateBlendFunc() {
    if (!_texture) return;
    bool premultiplied = _texture->hasPremultipliedAlpha();
    _opacityModifyRGB = false;
    if (_blendFunc == BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha}) {
        if (premultiplied) _opacityModifyRGB = true;
        else _blendFunc = BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    }
}

bool ParticleSystem::isBlendAdditive() const { return _blendFunc == BlendFunc{kBlendSrcAlpha, kBlendOne}; }

// Turning additive off picks the normal blend that suits the texture; without a texture it falls
// back to the premultiplied pair.
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc{kBlendSrcAlpha, kBlendOne};
    } else if (_texture && !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    } else {
        _blendFunc = BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha};
    }
}

} // namespace engine
