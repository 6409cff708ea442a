/*
 * Provides the scene root and the layers that take input or fill a rectangle with colour. A Layer
 * keeps its input settings as flags and turns them into calls to the shared hooks in sHooks while
 * it is on stage, mainly from onEnter and onExit. Events come back through the ccTouch, key and
 * accelerate methods, which pass them to a script handler through sScript. LayerRGBA adds colour
 * and opacity by way of colorRules, and LayerColor copies the displayed result into vertex colours
 * for its own draw.
 */
#include "engine/scene/Scene.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/scene/Director.h"
#include <vector>

namespace engine {

// One set of hooks serves all layers. Each hook is tested before it is called, so an unset one
// means that kind of input is skipped.
static Layer::InputHooks sHooks;
// Replaces the whole set. Layers that are already registered are not registered again with the new
// hooks.
void Layer::setInputHooks(const InputHooks& hooks) { sHooks = hooks; }
static Layer::ScriptHooks sScript;
void Layer::setScriptHooks(const ScriptHooks& hooks) { sScript = hooks; }

// ------------------------------------------------------------------ Scene

Scene* Scene::create() {
    auto* s = new Scene();
    if (s->init()) return autoreleased(s);
    delete s;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    // The anchor is the centre for scaling and rotation, while the position still refers to the
    // bottom left corner.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// ------------------------------------------------------------------ Layer

Layer* Layer::create() {
    auto* l = new Layer();
    if (l->init()) return autoreleased(l);
    delete l;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    // Set directly, not through the setters, so no hook is called during init.
    _touchEnabled = _accelerometerEnabled = _keypadEnabled = false;
    return true;
}

// Gives back the script handlers still held; the unregister methods do nothing for a handler of 0.
Layer::~Layer() {
    unregisterScriptTouchHandler();
    unregisterScriptKeypadHandler();
    unregisterScriptAccelerateHandler();
}

// The touch mode picks the hook, and swallowing matters only for one by one touches.
// _registeredTouch makes a repeated call harmless, and it is set even when the hook is missing, so
// the matching unregister still clears it.
void Layer::registerWithTouchDispatcher() {
    if (_registeredTouch) return;
    if (_touchMode == kTouchesAllAtOnce) {
        if (sHooks.addStandard) sHooks.addStandard(this, _touchPriority);
    } else {
        if (sHooks.addTargeted) sHooks.addTargeted(this, _touchPriority, _swallowsTouches);
    }
    _registeredTouch = true;
}

void Layer::unregisterWithTouchDispatcher() {
    if (!_registeredTouch) return;
    if (sHooks.remove) sHooks.remove(this);
    _registeredTouch = false;
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    // Off stage only the flag changes; onEnter registers later if it is set.
    if (_running) {
        if (enabled) registerWithTouchDispatcher();
        else unregisterWithTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    if (_touchEnabled && _running) {
        // Mode is read only while registering, so a running layer has to go out and come back in
        // for the new one to count.
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (_touchPriority == priority) return;
    _touchPriority = priority;
    if (_touchEnabled && _running) {
        // The dispatcher was given the old priority as a plain argument, so it has to be told
        // again.
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == _accelerometerEnabled) return;
    _accelerometerEnabled = enabled;
    // Off stage the flag is enough, because onEnter passes it on.
    if (_running && sHooks.accelerometer) sHooks.accelerometer(this, enabled);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == _keypadEnabled) return;
    _keypadEnabled = enabled;
    if (_running && sHooks.keypad) sHooks.keypad(this, enabled);
}

// Releases the handler held before and takes over the new one. Touch input is not switched on
// here, and the mode, priority and swallow flag are written without registering again, so they
// count from the next registration. Set them up before enabling touches.
void Layer::registerScriptTouchHandler(int handler, bool multi, int priority, bool swallows) {
    unregisterScriptTouchHandler();
    _scriptTouchHandler = handler;
    _scriptTouchMulti = multi;
    _touchPriority = priority;
    _swallowsTouches = swallows;
    _touchMode = multi ? kTouchesAllAtOnce : kTouchesOneByOne;
}

// A handler of 0 means none. Clearing the field keeps a later call, such as the one in the
// destructor, from releasing the same handler twice.
void Layer::unregisterScriptTouchHandler() {
    if (_scriptTouchHandler) {
        releaseScriptHandler(_scriptTouchHandler);
        _scriptTouchHandler = 0;
    }
}

void Layer::registerScriptKeypadHandler(int handler) {
    unregisterScriptKeypadHandler();
    _scriptKeypadHandler = handler;
}

void Layer::unregisterScriptKeypadHandler() {
    if (_scriptKeypadHandler) {
        releaseScriptHandler(_scriptKeypadHandler);
        _scriptKeypadHandler = 0;
    }
}

void Layer::registerScriptAccelerateHandler(int handler) {
    unregisterScriptAccelerateHandler();
    _scriptAccelerateHandler = handler;
}

void Layer::unregisterScriptAccelerateHandler() {
    if (_scriptAccelerateHandler) {
        releaseScriptHandler(_scriptAccelerateHandler);
        _scriptAccelerateHandler = 0;
    }
}

// The script's answer decides the result: non-zero gives true. Without a handler, a hook or a
// touch the answer is false.
bool Layer::ccTouchBegan(Touch* touch, Event*) {
    if (!_scriptTouchHandler || !sScript.touch || !touch) return false;
    Point p = touch->getLocation();
    return sScript.touch(this, _scriptTouchHandler, "began", p.x, p.y) != 0;
}

void Layer::ccTouchMoved(Touch* touch, Event*) {
    if (!_scriptTouchHandler || !sScript.touch || !touch) return;
    Point p = touch->getLocation();
    sScript.touch(this, _scriptTouchHandler, "moved", p.x, p.y);
}

void Layer::ccTouchEnded(Touch* touch, Event*) {
    if (!_scriptTouchHandler || !sScript.touch || !touch) return;
    Point p = touch->getLocation();
    sScript.touch(this, _scriptTouchHandler, "ended", p.x, p.y);
}

void Layer::ccTouchCancelled(Touch* touch, Event*) {
    if (!_scriptTouchHandler || !sScript.touch || !touch) return;
    Point p = touch->getLocation();
    sScript.touch(this, _scriptTouchHandler, "cancelled", p.x, p.y);
}

// Packs the touches as x, y, id triples in one flat array. Touches 0 at (10, 20) and 1 at (30, 40)
// become 10, 20, 0, 30, 40, 1 with a count of 2. The array lives only for the length of the call,
// so the hook must copy what it wants to keep.
static void sendTouches(Layer* layer, int handler, const char* event, Array* touches) {
    if (!handler || !sScript.touches || !touches) return;
    std::vector<float> xyid;
    xyid.reserve(touches->count() * 3);
    for (auto& t : *touches) {
        auto* touch = dynamic_cast<Touch*>(t.get());
        // Entries that are not touches are left out, and the count passed on covers only the
        // packed ones. It can be 0, and the hook is still called.
        if (!touch) continue;
        Point p = touch->getLocation();
        xyid.push_back(p.x);
        xyid.push_back(p.y);
        xyid.push_back(float(touch->getID()));
    }
    sScript.touches(layer, handler, event, xyid.data(), int(xyid.size() / 3));
}

void Layer::ccTouchesBegan(Array* t, Event*) { sendTouches(this, _scriptTouchHandler, "began", t); }
void Layer::ccTouchesMoved(Array* t, Event*) { sendTouches(this, _scriptTouchHandler, "moved", t); }
void Layer::ccTouchesEnded(Array* t, Event*) { sendTouches(this, _scriptTouchHandler, "ended", t); }
void Layer::ccTouchesCancelled(Array* t, Event*) { sendTouches(this, _scriptTouchHandler, "cancelled", t); }

void Layer::keyBackClicked() {
    if (_scriptKeypadHandler && sScript.keypad) sScript.keypad(this, _scriptKeypadHandler, "backClicked");
}

void Layer::keyMenuClicked() {
    if (_scriptKeypadHandler && sScript.keypad) sScript.keypad(this, _scriptKeypadHandler, "menuClicked");
}

void Layer::didAccelerate(double x, double y, double z, double ts) {
    if (_scriptAccelerateHandler && sScript.accelerate) sScript.accelerate(this, _scriptAccelerateHandler, x, y, z, ts);
}

// Touches are registered before Node::onEnter and the accelerometer is started after it. The
// keypad is not started here but in onEnterTransitionDidFinish.
void Layer::onEnter() {
    if (_touchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
    if (_accelerometerEnabled && sHooks.accelerometer) sHooks.accelerometer(this, true);
}

void Layer::onExit() {
    if (_touchEnabled) unregisterWithTouchDispatcher();
    if (_accelerometerEnabled && sHooks.accelerometer) sHooks.accelerometer(this, false);
    // Sent even if the layer leaves before its transition finished, so the keypad hook must cope
    // with a false that had no true before it.
    if (_keypadEnabled && sHooks.keypad) sHooks.keypad(this, false);
    Node::onExit();
}

void Layer::onEnterTransitionDidFinish() {
    // Waiting for the end of the transition keeps keys from reaching a layer that is still coming
    // in.
    if (_keypadEnabled && sHooks.keypad) sHooks.keypad(this, true);
    Node::onEnterTransitionDidFinish();
}

// ------------------------------------------------------------------ LayerRGBA

LayerRGBA* LayerRGBA::create() {
    auto* l = new LayerRGBA();
    if (l->init()) return autoreleased(l);
    delete l;
    return nullptr;
}

bool LayerRGBA::init() {
    if (!Layer::init()) return false;
    // Starts opaque white with both cascades off, so children do not follow the layer's colour
    // unless that is switched on.
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

// This class owns the fields and colorRules works on them, with the cascade flag saying whether
// children are to follow.
void LayerRGBA::setColor(const Color3B& c) { colorRules::setColor(this, _realColor, _displayedColor, _cascadeColorEnabled, c); }
void LayerRGBA::updateDisplayedColor(const Color3B& p) {
    colorRules::updateDisplayedColor(this, _realColor, _displayedColor, _cascadeColorEnabled, p);
}
void LayerRGBA::setOpacity(uint8_t o) { colorRules::setOpacity(this, _realOpacity, _displayedOpacity, _cascadeOpacityEnabled, o); }
void LayerRGBA::updateDisplayedOpacity(uint8_t p) {
    colorRules::updateDisplayedOpacity(this, _realOpacity, _displayedOpacity, _cascadeOpacityEnabled, p);
}

// ------------------------------------------------------------------ LayerColor

LayerColor* LayerColor::create() {
    auto* l = new LayerColor();
    if (l->init()) return autoreleased(l);
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) return autoreleased(l);
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float w, float h) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, w, h)) return autoreleased(l);
    delete l;
    return nullptr;
}

// A plain init gives a fully transparent black layer of the window's size.
bool LayerColor::init() {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

// The base init must run first, since it resets the colour to white and the size to the window's.
// The given colour goes straight into the fields, which is why updateColor has to be called by
// hand.
bool LayerColor::initWithColor(const Color4B& color, float w, float h) {
    if (!LayerRGBA::init()) return false;
    // Weights the layer by its alpha and what lies behind by the rest: an alpha of 51 is 51 / 255
    // = 0.2, leaving 0.8 of the background.
    _blendFunc = BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
    _displayedOpacity = _realOpacity = color.a;
    // Must precede setContentSize, which fills in only the coordinates that depend on the size and
    // relies on the others being zero.
    for (auto& v : _squareVertices) v = Vertex2F{0, 0};
    updateColor();
    setContentSize(Size(w, h));
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionColor));
    return true;
}

// Corners are in triangle strip order: bottom left, bottom right, top left, top right. A size of
// 100 by 50 gives (0, 0), (100, 0), (0, 50) and (100, 50).
void LayerColor::setContentSize(const Size& size) {
    _squareVertices[1].x = size.width;
    _squareVertices[2].y = size.height;
    _squareVertices[3].x = size.width;
    _squareVertices[3].y = size.height;
    LayerRGBA::setContentSize(size);
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

// Gives the four corners the same colour, scaled from 0..255 to 0..1. It reads the displayed
// values, so it must run after those have changed.
void LayerColor::updateColor() {
    for (auto& c : _squareColors)
        c = Color4F(_displayedColor.r / 255.f, _displayedColor.g / 255.f, _displayedColor.b / 255.f,
                    _displayedOpacity / 255.f);
}

void LayerColor::setColor(const Color3B& c) { LayerRGBA::setColor(c); updateColor(); }
void LayerColor::setOpacity(uint8_t o) { LayerRGBA::setOpacity(o); updateColor(); }
// Changes from a parent arrive here and not in setColor, so the vertex colours need refreshing on
// this path too.
void LayerColor::updateDisplayedColor(const Color3B& p) { LayerRGBA::updateDisplayedColor(p); updateColor(); }
void LayerColor::updateDisplayedOpacity(uint8_t p) { LayerRGBA::updateDisplayedOpacity(p); updateColor(); }

void LayerColor::draw() {
    // Nothing is drawn until initWithColor has set a shader program.
    if (!_shaderProgram) return;
    gl::beginCustomDraw();
    gl::enableVertexAttribs(gl::kVertexAttribFlag_Position | gl::kVertexAttribFlag_Color);
    // The program has to be current before its uniforms are set.
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    // With no buffer bound, GL takes the pointers below as addresses in memory; with one bound it
    // would read them as offsets into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(gl::kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, _squareVertices);
    glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    // Four corners make two triangles that share the diagonal from bottom right to top left.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // This draw goes straight to GL, so it is added to the renderer's count by hand.
    Renderer::getInstance()->addDrawCalls(1);
}

} // namespace engine
