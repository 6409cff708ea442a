/*
 * Turns one scene away and the next into view by orbiting each scene's camera, half the duration
 * apiece. The six transition classes differ just in the arguments they pass to one shared routine:
 * the direction, the tilt of the turning axis and whether to zoom. That routine gives each scene
 * its own action sequence, timed so that the incoming one starts when the outgoing one is edge-on,
 * and the incoming sequence reports the end.
 */
#include "engine/scene/transitions/TransitionFlip.h"
#include "engine/actions/ActionCamera.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"

namespace engine {

// Shared by the create functions; returns null when the initialisation fails, after deleting the
// half-made object.
template <class T>
static T* makeOriented(float duration, Scene* scene, TransitionOrientation o) {
    auto* t = new T();
    if (t->initWithDuration(duration, scene, o)) return autoreleased(t);
    delete t;
    return nullptr;
}

TransitionFlipX* TransitionFlipX::create(float d, Scene* s, TransitionOrientation o) {
    return makeOriented<TransitionFlipX>(d, s, o);
}
TransitionFlipY* TransitionFlipY::create(float d, Scene* s, TransitionOrientation o) {
    return makeOriented<TransitionFlipY>(d, s, o);
}
TransitionFlipAngular* TransitionFlipAngular::create(float d, Scene* s, TransitionOrientation o) {
    return makeOriented<TransitionFlipAngular>(d, s, o);
}
TransitionZoomFlipX* TransitionZoomFlipX::create(float d, Scene* s, TransitionOrientation o) {
    return makeOriented<TransitionZoomFlipX>(d, s, o);
}
TransitionZoomFlipY* TransitionZoomFlipY::create(float d, Scene* s, TransitionOrientation o) {
    return makeOriented<TransitionZoomFlipY>(d, s, o);
}
TransitionZoomFlipAngular* TransitionZoomFlipAngular::create(float d, Scene* s, TransitionOrientation o) {
    return makeOriented<TransitionZoomFlipAngular>(d, s, o);
}

namespace {

// Start angle and sweep, in degrees, of each scene's turn. The sweep comes first here, while
// OrbitCamera takes the start angle first.
struct FlipAngles {
    float inDeltaZ, inAngleZ, outDeltaZ, outAngleZ;
};

// "Forward" is right-over for the horizontal kinds and up-over for the vertical one.
FlipAngles anglesFor(bool forward) {
    // Forward, the outgoing scene goes from 0 to 90 and the incoming one from 270 to 360;
    // backward, from 0 to -90 and from 90 to 0. Either way the swap happens edge-on and the
    // incoming scene ends facing the viewer.
    if (forward) return FlipAngles{90, 270, 90, 0};
    return FlipAngles{-90, 90, -90, 0};
}

// Out turns away over the first half, then in turns into view over the second.
void runFlip(TransitionScene* t, Scene* in, Scene* out, float duration, bool forward, float angleX, bool zoom) {
    FlipAngles a = anglesFor(forward);
    float half = duration / 2;
    // Placed at the end of the incoming sequence alone, so that finish is called once per
    // transition.
    FiniteTimeAction* finish = CallFunc::create(t, callfunc_selector(TransitionScene::finish));
    FiniteTimeAction* inTurn = OrbitCamera::create(half, 1, 0, a.inAngleZ, a.inDeltaZ, angleX, 0);
    FiniteTimeAction* outTurn = OrbitCamera::create(half, 1, 0, a.outAngleZ, a.outDeltaZ, angleX, 0);
    in->setVisible(false);
    if (zoom) {
        // Set while the scene is hidden, so it appears at the half size to which the outgoing
        // scene has shrunk.
        in->setScale(0.5f);
        in->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
            DelayTime::create(half),
            Spawn::create(std::vector<FiniteTimeAction*>{inTurn, ScaleTo::create(half, 1), Show::create()}),
            finish}));
        out->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
            Spawn::createWithTwoActions(outTurn, ScaleTo::create(half, 0.5f)), Hide::create(),
            DelayTime::create(half)}));
    } else {
        // The scene is shown after the delay, as its turn begins; showing it earlier would put it
        // over the outgoing one.
        in->runAction(Sequence::create(
            std::vector<FiniteTimeAction*>{DelayTime::create(half), Show::create(), inTurn, finish}));
        // The closing delay makes this sequence as long as the incoming one.
        out->runAction(
            Sequence::create(std::vector<FiniteTimeAction*>{outTurn, Hide::create(), DelayTime::create(half)}));
    }
}

} // namespace

void TransitionFlipX::runTransition() {
    runFlip(this, _inScene, _outScene, _duration, _orientation == kCCTransitionOrientationRightOver, 0, false);
}
// A tilt of 90 turns the orbit from sideways to up and down, so the direction is tested against
// up-over; any other orientation runs backward.
void TransitionFlipY::runTransition() {
    runFlip(this, _inScene, _outScene, _duration, _orientation == kCCTransitionOrientationUpOver, 90, false);
}
// A tilt of -45 lies between the other two kinds and gives the diagonal axis.
void TransitionFlipAngular::runTransition() {
    runFlip(this, _inScene, _outScene, _duration, _orientation == kCCTransitionOrientationRightOver, -45, false);
}
void TransitionZoomFlipX::runTransition() {
    runFlip(this, _inScene, _outScene, _duration, _orientation == kCCTransitionOrientationRightOver, 0, true);
}
void TransitionZoomFlipY::runTransition() {
    runFlip(this, _inScene, _outScene, _duration, _orientation == kCCTransitionOrientationUpOver, 90, true);
}
void TransitionZoomFlipAngular::runTransition() {
    runFlip(this, _inScene, _outScene, _duration, _orientation == kCCTransitionOrientationRightOver, -45, true);
}

} // namespace engine
