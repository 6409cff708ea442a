#pragma once
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// Root of what the director shows; sized to the window, anchored at its centre.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // Transitions answer true; the director then leaves the hooks to them.
    virtual bool isTransition() const { return false; }
};

// A full-window node that can take touches, accelerometer and keypad input.
class Layer : public Node, public TouchDelegate, public AccelerometerDelegate, public KeypadDelegate {
public:
    enum TouchMode { kTouchesAllAtOnce = 0, kTouchesOneByOne = 1 };

    static Layer* create();
    bool init() override;
    ~Layer() override;

    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    virtual void setTouchMode(TouchMode mode);
    virtual int getTouchMode() const { return _touchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return _touchPriority; }
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }
    virtual void setSwallowsTouches(bool s) { _swallowsTouches = s; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);

    // Script handlers for touches and keys (integer references owned here).
    void registerScriptTouchHandler(int handler, bool isMultiTouches = false, int priority = 0,
                                    bool swallowsTouches = false);
    void unregisterScriptTouchHandler();
    int getScriptTouchHandler() const { return _scriptTouchHandler; }
    bool isScriptTouchMultiTouches() const { return _scriptTouchMulti; }
    void registerScriptKeypadHandler(int handler);
    void unregisterScriptKeypadHandler();
    int getScriptKeypadHandler() const { return _scriptKeypadHandler; }
    void registerScriptAccelerateHandler(int handler);
    void unregisterScriptAccelerateHandler();

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    // Touches reach the script touch handler, when one is set: targeted
    // (one-by-one) handlers get ("began"|"moved"|"ended"|"cancelled", x, y) in GL
    // points and claim a touch by answering true to "began"; multi-touch handlers
    // get the event and a flat list x1, y1, id1, x2, y2, id2, ...
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void ccTouchesBegan(Array* touches, Event* event) override;
    void ccTouchesMoved(Array* touches, Event* event) override;
    void ccTouchesEnded(Array* touches, Event* event) override;
    void ccTouchesCancelled(Array* touches, Event* event) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void didAccelerate(double x, double y, double z, double timestamp) override;

    // How script handlers are called; the script host installs these.
    struct ScriptHooks {
        int (*touch)(Layer*, int handler, const char* event, float x, float y) = nullptr;
        int (*touches)(Layer*, int handler, const char* event, const float* xyid, int count) = nullptr;
        void (*keypad)(Layer*, int handler, const char* event) = nullptr;
        void (*accelerate)(Layer*, int handler, double x, double y, double z, double timestamp) = nullptr;
    };
    static void setScriptHooks(const ScriptHooks& hooks);

    // Hooks the input layer installs, so this class needs no dispatcher of its own.
    struct InputHooks {
        void (*addTargeted)(Layer*, int priority, bool swallows) = nullptr;
        void (*addStandard)(Layer*, int priority) = nullptr;
        void (*remove)(Layer*) = nullptr;
        void (*keypad)(Layer*, bool add) = nullptr;
        void (*accelerometer)(Layer*, bool add) = nullptr;
    };
    static void setInputHooks(const InputHooks& hooks);

protected:
    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keypadEnabled = false;
    TouchMode _touchMode = kTouchesAllAtOnce;
    int _touchPriority = 0;
    bool _swallowsTouches = true;
    bool _registeredTouch = false;
    int _scriptTouchHandler = 0;
    bool _scriptTouchMulti = false;
    int _scriptKeypadHandler = 0;
    int _scriptAccelerateHandler = 0;
};

// A layer with colour and opacity that cascade.
class LayerRGBA : public Layer, public RGBAProtocol {
public:
    static LayerRGBA* create();
    bool init() override;
    void setColor(const Color3B& color) override;
    const Color3B& getColor() override { return _realColor; }
    const Color3B& getDisplayedColor() override { return _displayedColor; }
    uint8_t getDisplayedOpacity() override { return _displayedOpacity; }
    uint8_t getOpacity() override { return _realOpacity; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool e) override { _cascadeColorEnabled = e; }
    void updateDisplayedColor(const Color3B& parentColor) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool e) override { _cascadeOpacityEnabled = e; }
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    uint8_t _displayedOpacity = 255, _realOpacity = 255;
    Color3B _displayedColor{255, 255, 255}, _realColor{255, 255, 255};
    bool _cascadeColorEnabled = false, _cascadeOpacityEnabled = false;
};

// A solid-colour rectangle layer.
class LayerColor : public LayerRGBA {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw() override;
    void setContentSize(const Size& size) override;
    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setBlendFunc(BlendFunc b) { _blendFunc = b; }
    BlendFunc getBlendFunc() const { return _blendFunc; }

protected:
    virtual void updateColor();
    Vertex2F _squareVertices[4];
    Color4F _squareColors[4];
    BlendFunc _blendFunc;
};

} // namespace engine
