#pragma once
#include "engine/scene/particles/ParticleSystemQuad.h"

namespace engine {
class Action;
class Dictionary;
} // namespace engine

namespace elf {

// The engine's quad particle system with a framework position (measured from
// the centre of the parent's content size) and a picture named apart from the
// description, so one description serves several pictures.
class ParticleNode : public engine::ParticleSystemQuad {
public:
    static ParticleNode* create(const char* plist, const char* picture);

    virtual bool initWithFile(const char* plist, const char* picture);
    virtual bool initWithDictionary(engine::Dictionary* dictionary, const char* picture);
    using engine::ParticleSystemQuad::initWithFile;
    using engine::ParticleSystemQuad::initWithDictionary;
    virtual void runElfAction(engine::Action* action);

    void setPosition(const engine::Point& position) override;
    const engine::Point& getPosition() override;
    using engine::Node::setPosition;
    using engine::Node::getPosition;
    void setContentSize(const engine::Size& size) override;
    void onEnterTransitionDidFinish() override;
    // Under a framework scene the walk steps the node as well as the
    // scheduler: only the first step of a frame counts.
    void update(float dt) override;

private:
    engine::Point _framePosition;
    unsigned int _lastFrame = ~0u;
};

} // namespace elf
