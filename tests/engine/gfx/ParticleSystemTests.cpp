/*
 * Tests the particle system from its description file to the drawn pixels. A description is either
 * loaded by path or taken as a dictionary that a test edits first, and then initialises a system.
 * Some tests put that system in a running scene and step the director, which covers emission,
 * drawing and removal; others call addParticle() and update() directly to have exact control over
 * time. The last test feeds in broken descriptions and expects both a failed load and a log line.
 */
#include "GLFixture.h"
#include "LogCapture.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/platform/Plist.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/particles/ParticleSystemQuad.h"
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace engine;
using namespace testing_support;

namespace {

class ParticleSystemTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The pixel checks index into a frame of this size.
        useFrame(120, 120);
    }
    // Puts the node in a running scene; the frame that enters it does not update it.
    Scene* run(Node* n) {
        Scene* scene = Scene::create();
        scene->addChild(n);
        Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }
    static RefPtr<Dictionary> fountain() {
        // The reference taken here keeps the dictionary alive while a test changes its keys
        // through set().
        return RefPtr<Dictionary>(Plist::dictionaryWithContentsOfFile("gfx/particles/fountain.plist"));
    }
    // Values go in as text, even numbers, and the dictionary takes the value before the key.
    static void set(Dictionary* d, const char* key, const char* value) { d->setObject(String::create(value), key); }
};

TEST_F(ParticleSystemTest, EmitsMaxParticlesOverLifePerSecond) {
    ParticleSystemQuad* ps = ParticleSystemQuad::create("gfx/particles/fountain.plist");
    ASSERT_NE(ps, nullptr);
    // The rate follows from the description: 50 particles over a life of 3 s, about 16.7 per
    // second.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50.0f / 3.0f);
    ASSERT_NE(ps->getTexture(), nullptr); // textureFileName, found beside the description
    ps->setPosition(Point(60, 20));
    run(ps);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    step(60);
    // One second at 50 / 3 per second: the 17th particle is due at 1.02 s.
    EXPECT_EQ(ps->getParticleCount(), 16u);
    // All 16 particles share one texture and go out in a single call.
    EXPECT_EQ(Renderer::getInstance()->lastFrame().drawCalls, 1u);
    // Speed 20 upwards: the oldest particle is about 19 points above the emitter, drawn in its colour.
    int lit = 0;
    // Walks up the column the emitter stands in and counts the rows whose red, the top byte, is
    // bright.
    for (int y = 0; y < 120; ++y) {
        uint32_t c = pixelAt(60, y);
        if ((c >> 24) > 100) ++lit;
    }
    EXPECT_GT(lit, 15);
    // A point well to the side of the column stays background, so nothing strays there.
    EXPECT_EQ(pixelAt(10, 60), rgba(0, 0, 0));
    // Three seconds of life fill the budget of 50 and never pass it.
    unsigned int most = 0;
    // Another three seconds on top of the first, so the oldest particles die during the loop and
    // are replaced. The maximum is taken over all steps because the count may dip between a death
    // and the next birth.
    for (int i = 0; i < 180; ++i) {
        step();
        most = std::max(most, ps->getParticleCount());
    }
    EXPECT_EQ(most, 50u);
}

TEST_F(ParticleSystemTest, ReadsEveryDescriptionKeyIntoItsPlace) {
    ParticleSystemQuad* ps = ParticleSystemQuad::create("gfx/particles/all_keys.plist");
    ASSERT_NE(ps, nullptr);
    // Integers are converted to float so that one comparison serves every row. The colour channels
    // differ from each other, and each base value from its variance, so a key read into a
    // neighbouring field fails. The last row is no key but a derived value: 40 particles over 2 s
    // give 20 per second.
    struct Case {
        const char* key;
        float actual, expected;
    } cases[] = {
        {"maxParticles", float(ps->getTotalParticles()), 40},
        {"angle", ps->getAngle(), 33},
        {"angleVariance", ps->getAngleVar(), 3},
        {"duration", ps->getDuration(), 7.5f},
        {"blendFuncSource", float(ps->getBlendFunc().src), 1},
        {"blendFuncDestination", float(ps->getBlendFunc().dst), 771},
        {"startColorRed", ps->getStartColor().r, 0.1f},
        {"startColorGreen", ps->getStartColor().g, 0.2f},
        {"startColorBlue", ps->getStartColor().b, 0.3f},
        {"startColorAlpha", ps->getStartColor().a, 0.4f},
        {"startColorVarianceRed", ps->getStartColorVar().r, 0.01f},
        {"startColorVarianceGreen", ps->getStartColorVar().g, 0.02f},
        {"startColorVarianceBlue", ps->getStartColorVar().b, 0.03f},
        {"startColorVarianceAlpha", ps->getStartColorVar().a, 0.04f},
        {"finishColorRed", ps->getEndColor().r, 0.5f},
        {"finishColorGreen", ps->getEndColor().g, 0.6f},
        {"finishColorBlue", ps->getEndColor().b, 0.7f},
        {"finishColorAlpha", ps->getEndColor().a, 0.8f},
        {"finishColorVarianceRed", ps->getEndColorVar().r, 0.05f},
        {"finishColorVarianceGreen", ps->getEndColorVar().g, 0.06f},
        {"finishColorVarianceBlue", ps->getEndColorVar().b, 0.07f},
        {"finishColorVarianceAlpha", ps->getEndColorVar().a, 0.08f},
        {"startParticleSize", ps->getStartSize(), 11},
        {"startParticleSizeVariance", ps->getStartSizeVar(), 1.5f},
        {"finishParticleSize", ps->getEndSize(), 21},
        {"finishParticleSizeVariance", ps->getEndSizeVar(), 2.5f},
        {"sourcePositionx", ps->getPositionX(), 160},
        {"sourcePositiony", ps->getPositionY(), 240},
        {"sourcePositionVariancex", ps->getPosVar().x, 12},
        {"sourcePositionVariancey", ps->getPosVar().y, 13},
        {"rotationStart", ps->getStartSpin(), 45},
        {"rotationStartVariance", ps->getStartSpinVar(), 4},
        {"rotationEnd", ps->getEndSpin(), 90},
        {"rotationEndVariance", ps->getEndSpinVar(), 9},
        {"gravityx", ps->getGravity().x, -5},
        {"gravityy", ps->getGravity().y, -9.5f},
        {"speed", ps->getSpeed(), 120},
        {"speedVariance", ps->getSpeedVar(), 20},
        {"radialAcceleration", ps->getRadialAccel(), 6},
        {"radialAccelVariance", ps->getRadialAccelVar(), 0.6f},
        {"tangentialAcceleration", ps->getTangentialAccel(), 7},
        {"tangentialAccelVariance", ps->getTangentialAccelVar(), 0.7f},
        {"particleLifespan", ps->getLife(), 2},
        {"particleLifespanVariance", ps->getLifeVar(), 0.5f},
        {"emission rate = maxParticles / particleLifespan", ps->getEmissionRate(), 20},
    };
    // The key is printed on failure, as all rows share this one assertion.
    for (auto& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.key;
    EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::kModeGravity);

    // The radius fields are checked with a second description, since the first one is in gravity
    // mode.
    ParticleSystemQuad* radius = ParticleSystemQuad::create("gfx/particles/radius.plist");
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->getEmitterMode(), ParticleSystem::kModeRadius);
    EXPECT_FLOAT_EQ(radius->getStartRadius(), 30);
    EXPECT_FLOAT_EQ(radius->getEndRadius(), 10);
    EXPECT_FLOAT_EQ(radius->getRotatePerSecond(), 90);
}

TEST_F(ParticleSystemTest, ParticlesStartWithinTheirVariancesAndRepeatForASeed) {
    RefPtr<Dictionary> d = fountain();
    set(d, "startParticleSizeVariance", "3");
    set(d, "rotationStart", "20");
    set(d, "rotationStartVariance", "10");
    set(d, "startColorVarianceGreen", "0.25");
    set(d, "sourcePositionVariancex", "5");
    // Builds a full system of 50 particles without any update, so none has aged or moved. The seed
    // has to be set before the first addParticle(), because the random values are drawn as
    // particles are added.
    auto make = [&](uint32_t seed) {
        RefPtr<ParticleSystemQuad> ps(autoreleased(new ParticleSystemQuad()));
        // An ASSERT can't be used here: it returns without a value, and this lambda returns a
        // pointer.
        EXPECT_TRUE(ps->initWithDictionary(d.get()));
        ps->setRandomSeed(seed);
        for (int i = 0; i < 50; ++i) ps->addParticle();
        return ps;
    };
    RefPtr<ParticleSystemQuad> a = make(7), b = make(7), c = make(8);
    bool spread = false;
    // The bounds are the base value plus or minus its variance: a rotation of 20 with variance 10
    // lies between 10 and 30, and the sizes 5 and 11 are 8 minus and plus 3.
    for (unsigned i = 0; i < a->getParticleCount(); ++i) {
        const Particle& p = a->getParticles()[i];
        EXPECT_GE(p.size, 5.0f);
        EXPECT_LE(p.size, 11.0f);
        EXPECT_GE(p.rotation, 10.0f);
        EXPECT_LE(p.rotation, 30.0f);
        EXPECT_GE(p.color.g, 0.25f);
        EXPECT_LE(p.color.g, 0.75f);
        // The emitter was not moved from the origin, so the horizontal offset is the variance
        // alone.
        EXPECT_LE(std::fabs(p.pos.x), 5.0f);
        EXPECT_FLOAT_EQ(p.color.r, 1.0f); // no variance
        // The colour change is stored per second: blue climbs from 0.25 to 1 in 3 s, which makes
        // 0.25.
        EXPECT_NEAR(p.deltaColor.b, (1.0f - 0.25f) / 3.0f, 1e-5); // towards the finish colour over the life
        // The ranges above would also hold if every particle got the bare base value, so at least
        // one size must differ clearly from the first.
        spread = spread || std::fabs(p.size - a->getParticles()[0].size) > 0.5f;
    }
    EXPECT_TRUE(spread);
    // Compares raw bytes, so a field added to Particle must be filled identically for equal seeds
    // or this fails.
    EXPECT_EQ(0, std::memcmp(a->getParticles(), b->getParticles(), sizeof(Particle) * 50));
    EXPECT_NE(0, std::memcmp(a->getParticles(), c->getParticles(), sizeof(Particle) * 50));
}

TEST_F(ParticleSystemTest, GravityAndRadiusModesMoveParticles) {
    // Gravity: launched straight up at 60 with gravity -60, the particle is back after about two seconds.
    RefPtr<Dictionary> d = fountain();
    set(d, "maxParticles", "1");
    set(d, "speed", "60");
    set(d, "gravityy", "-60");
    set(d, "particleLifespan", "10");
    // The count given here is only a start; initWithDictionary() then sets the system up from the
    // description. With maxParticles at 1, the particle at index 0 stays the one being followed,
    // and its life of 10 s outlasts the two seconds simulated.
    ParticleSystemQuad* up = ParticleSystemQuad::createWithTotalParticles(1);
    ASSERT_TRUE(up->initWithDictionary(d.get()));
    up->addParticle();
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        // Called directly rather than through the scene, so each step is exactly a sixtieth of a
        // second.
        up->update(1.0f / 60);
        highest = std::max(highest, up->getParticles()[0].pos.y);
    }
    EXPECT_NEAR(up->getParticles()[0].pos.y, 30, 1.0); // v t - g t^2 / 2 after one second
    EXPECT_NEAR(highest, 30, 1.0);
    for (int i = 0; i < 60; ++i) up->update(1.0f / 60);
    // Adding up small steps misses the exact curve by about 0.5 after one second and about 1 after
    // two, hence the wider tolerance here.
    EXPECT_NEAR(up->getParticles()[0].pos.y, 0, 1.5);

    // Radius: circling at the start radius, shrinking towards the end radius over the life.
    ParticleSystemQuad* ring = ParticleSystemQuad::create("gfx/particles/radius.plist");
    ASSERT_NE(ring, nullptr);
    ring->addParticle();
    // One large step is enough because radius and angle change linearly. A quarter of the 2 s life
    // has passed, which leaves a radius of 25, and half a second at 90 degrees per second adds 45
    // degrees.
    ring->update(0.5f);
    const Particle& p = ring->getParticles()[0];
    EXPECT_NEAR(p.pos.getLength(), 30 - 20 * 0.25f, 1e-3); // 30 -> 10 over 2 s
    EXPECT_NEAR(p.angle, degreesToRadians(90 + 45), 1e-4);
}

TEST_F(ParticleSystemTest, DurationStopsEmissionAndFinishedSystemsCanRemoveThemselves) {
    RefPtr<Dictionary> d = fountain();
    set(d, "duration", "0.5");
    set(d, "particleLifespan", "0.25");
    ParticleSystemQuad* ps = ParticleSystemQuad::createWithTotalParticles(1);
    ASSERT_TRUE(ps->initWithDictionary(d.get()));
    // Has to be set before the system runs dry, as the scene is expected to be empty at the end.
    ps->setAutoRemoveOnFinish(true);
    Scene* scene = run(ps);
    // About 0.33 s, still inside the duration of 0.5 s.
    step(20);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0u);
    step(20); // past 0.5 s
    // Inactive only means that no more particles are emitted; those already alive go on until
    // their life ends.
    EXPECT_FALSE(ps->isActive());
    step(30); // the last ones die a quarter second later and the system leaves
    // Asks the scene and not the system, which may be gone once its parent has let go of it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollow) {
    // The emitter moves from x 20 to 70 after the particle is born. A free particle stays at 20 in
    // the world, which is -50 as seen from the emitter, while a grouped one moves along and stays
    // at 0.
    struct Case {
        ParticleSystem::PositionType type;
        float expectedLocalX;
    } cases[] = {{ParticleSystem::kPositionTypeFree, -50}, {ParticleSystem::kPositionTypeGrouped, 0}};
    for (auto& c : cases) {
        ParticleSystemQuad* ps = ParticleSystemQuad::create("gfx/particles/fountain.plist");
        ASSERT_NE(ps, nullptr);
        ps->setPositionType(c.type);
        // Without position variance the particle is born exactly at the emitter, so the expected
        // offset has no random part.
        ps->setPosVar(Point());
        ps->setPosition(Point(20, 20));
        ps->addParticle();
        ps->setPosition(Point(70, 20));
        // A step of zero time rewrites the quads for the new position without ageing or moving the
        // particle.
        ps->update(0);
        const V3F_C4B_T2F_Quad& q = ps->getTextureAtlas()->getQuads()[0];
        // The middle of the bottom edge gives the particle's x, with its size cancelled out.
        EXPECT_NEAR((q.bl.vertices.x + q.br.vertices.x) / 2, c.expectedLocalX, 1e-3) << c.type;
    }
}

TEST_F(ParticleSystemTest, DrawsNothingWithoutATexture) {
    RefPtr<Dictionary> d = fountain();
    ParticleSystemQuad* ps = ParticleSystemQuad::createWithTotalParticles(1);
    ASSERT_TRUE(ps->initWithDictionary(d.get())); // the dictionary alone loads no texture
    EXPECT_EQ(ps->getTexture(), nullptr);
    ps->setPosition(Point(60, 60));
    run(ps);
    step(30);
    // Particles are alive, so the missing draw call comes from the missing texture and not from an
    // empty system.
    EXPECT_GT(ps->getParticleCount(), 0u);
    EXPECT_EQ(Renderer::getInstance()->lastFrame().drawCalls, 0u);
}

TEST_F(ParticleSystemTest, BadDescriptionsAreRefusedWithALogLine) {
    // Failures met while loading by path. An empty path is reported like a missing file, and a
    // file that parses but holds no dictionary like a malformed one.
    struct FileCase {
        const char* file;
        const char* log;
    } files[] = {
        {"gfx/particles/missing.plist", "Particles: file not found"},
        {"", "Particles: file not found"},
        {"gfx/particles/malformed.plist", "Particles: cannot read the description"},
        {"gfx/particles/not_a_dict.plist", "Particles: cannot read the description"},
    };
    for (auto& c : files) {
        // A new capture for each case, so a line logged by an earlier one can't satisfy this
        // check.
        LogCapture logs;
        EXPECT_EQ(ParticleSystemQuad::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(logs.contains(c.log)) << c.file;
    }
    // A null path must give null too; no log line is required for it.
    EXPECT_EQ(ParticleSystemQuad::create(nullptr), nullptr);

    // Each row spoils one key of an otherwise good description. Both "nan" and "1e999" are forms a
    // C number parser accepts, the second overflowing to infinity, so refusing them takes a check
    // for finite values. Text in maxParticles is reported with the same message as a count out of
    // range.
    struct ValueCase {
        const char* key;
        const char* value;
        const char* log;
    } values[] = {
        {"emitterType", "2", "Invalid emitterType in config file"},
        {"emitterType", "-1", "Invalid emitterType in config file"},
        {"maxParticles", "0", "Particles: invalid maxParticles in config file"},
        {"maxParticles", "100000000", "Particles: invalid maxParticles in config file"},
        {"maxParticles", "many", "Particles: invalid maxParticles in config file"},
        {"speed", "fast", "Particles: malformed value for speed"},
        {"angle", "nan", "Particles: malformed value for angle"},
        {"particleLifespan", "1e999", "Particles: malformed value for particleLifespan"},
    };
    for (auto& c : values) {
        RefPtr<Dictionary> d = fountain();
        set(d, c.key, c.value);
        LogCapture logs;
        // Created by hand, as the test needs the result of initWithDictionary() itself; the RefPtr
        // holds the object even when that fails.
        RefPtr<ParticleSystemQuad> ps(autoreleased(new ParticleSystemQuad()));
        EXPECT_FALSE(ps->initWithDictionary(d.get())) << c.key << "=" << c.value;
        EXPECT_TRUE(logs.contains(c.log)) << c.key << "=" << c.value;
    }

    // A nested value where a number belongs is malformed too.
    RefPtr<Dictionary> d = fountain();
    // A dictionary is no string, so there is no text to parse and the key must be reported rather
    // than read as zero.
    d->setObject(Dictionary::create(), "startParticleSize");
    LogCapture logs;
    RefPtr<ParticleSystemQuad> ps(autoreleased(new ParticleSystemQuad()));
    EXPECT_FALSE(ps->initWithDictionary(d.get()));
    EXPECT_TRUE(logs.contains("malformed value for startParticleSize"));
}

} // namespace
