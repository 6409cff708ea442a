/*
 * Renders a node's subtree into an off-screen texture and shows the result through a child sprite.
 * initWithWidthAndHeight() makes the engine's render target, takes over its sprite as a child and
 * requests a first picture. update() then redraws when a refresh is pending or automatic, hiding
 * the sprite and cancelling the node's own transform while it visits the subtree. The begin, clear
 * and end calls give direct access to the same target and do nothing until it exists.
 */
#include "Extends/node/render/ElfRenderTexture.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace elf {

namespace {
const char* const kBackgroundEvent = "event_come_to_background";

// Takes over the new node: autoreleased on success, deleted on failure.
ElfRenderTexture* finish(ElfRenderTexture* node, bool ok) {
    if (ok) return autoreleased(node);
    delete node;
    return nullptr;
}
} // namespace

ElfRenderTexture* ElfRenderTexture::create(int w, int h) {
    return create(w, h, Texture2D::PixelFormat::RGBA8888, 0);
}

ElfRenderTexture* ElfRenderTexture::create(int w, int h, Texture2D::PixelFormat format) {
    return create(w, h, format, 0);
}

ElfRenderTexture* ElfRenderTexture::create(int w, int h, Texture2D::PixelFormat format, GLenum depthStencilFormat) {
    auto* node = new ElfRenderTexture();
    return finish(node, node->init() && node->initWithWidthAndHeight(w, h, format, depthStencilFormat));
}

ElfRenderTexture* ElfRenderTexture::create(int w, int h, bool alias) {
    auto* node = new ElfRenderTexture();
    // Must come before init, which reads the flag when it sets up the texture; changing it later
    // has no effect on an existing texture.
    node->_alias = alias;
    return finish(node, node->init() && node->initWithWidthAndHeight(w, h, Texture2D::PixelFormat::RGBA8888, 0));
}

namespace {
bool formatFromNumber(int number, Texture2D::PixelFormat* format) {
    switch (number) {
    case 0: *format = Texture2D::PixelFormat::RGBA8888; return true;
    case 1: *format = Texture2D::PixelFormat::RGB888; return true;
    case 2: *format = Texture2D::PixelFormat::A8; return true;
    default: log("ElfRenderTexture: unknown pixel format %d", number); return false;
    }
}
} // namespace

ElfRenderTexture* ElfRenderTexture::createForScript(int w, int h, int format, unsigned int depthStencilFormat) {
    Texture2D::PixelFormat f;
    if (!formatFromNumber(format, &f)) return nullptr;
    return create(w, h, f, GLenum(depthStencilFormat));
}

bool ElfRenderTexture::initForScript(int w, int h, int format, unsigned int depthStencilFormat) {
    Texture2D::PixelFormat f;
    if (!formatFromNumber(format, &f)) return false;
    return initWithWidthAndHeight(w, h, f, GLenum(depthStencilFormat));
}

Image* ElfRenderTexture::newImageForScript() {
    Image* image = newCCImage();
    return image ? autoreleased(image) : nullptr;
}

ElfRenderTexture::ElfRenderTexture() {
    // Paired with the removal in the destructor, which also runs when a create function deletes a
    // node that failed to initialise.
    NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(ElfRenderTexture::listenToBackground), kBackgroundEvent, nullptr);
}

ElfRenderTexture::~ElfRenderTexture() { NotificationCenter::getInstance()->removeObserver(this, kBackgroundEvent); }

void ElfRenderTexture::listenToBackground(Ref*) {}

bool ElfRenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool ElfRenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLenum depthStencilFormat) {
    // The engine's target makes the frame buffer, texture and sprite; the
    // sprite then moves here so that it is this node's child.
    RefPtr<RenderTexture> target(autoreleased(new RenderTexture()));
    // Everything that can fail happens on local objects, before any member is replaced, so a
    // failed second initialisation keeps the earlier target and sprite.
    if (!target->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        log("ElfRenderTexture: cannot make a %d x %d render texture", w, h);
        return false;
    }
    // This reference keeps the sprite alive when the target lets go of it on the next line.
    RefPtr<Sprite> sprite(target->getSprite());
    target->setSprite(nullptr);
    if (!sprite) return false;
    if (!_alias) target->getTexture()->setAntiAliasTexParameters();
    // On a repeated initialisation the old display sprite leaves the tree; the parent test skips a
    // sprite that is not this node's child.
    if (_sprite && _sprite->getParent() == this) removeChild(_sprite.get(), true);
    _target = target;
    _pixelFormat = format;
    _sprite = sprite;
    sprite->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    addChild(sprite.get());
    _pictureSize = Size(float(w), float(h));
    placeSprite();
    _needRefresh = true;
    return true;
}

void ElfRenderTexture::placeSprite() {
    // The sprite may not exist yet, as the content size can be set before the target is made.
    if (_sprite) _sprite->setPosition(Point(_contentSize.width / 2, _contentSize.height / 2));
}

void ElfRenderTexture::setContentSize(const Size& size) {
    // Comes first because placeSprite() reads the stored size.
    ElfNode::setContentSize(size);
    placeSprite();
}

Sprite* ElfRenderTexture::getSprite() { return _sprite.get(); }

void ElfRenderTexture::setSprite(Sprite* sprite) { _sprite = sprite; }

Texture2D* ElfRenderTexture::getRenderTexture() const { return _target ? _target->getTexture() : nullptr; }

void ElfRenderTexture::begin() {
    if (_target) _target->begin();
}

void ElfRenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (_target) _target->beginWithClear(r, g, b, a);
}

void ElfRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    if (_target) _target->beginWithClear(r, g, b, a, depthValue);
}

void ElfRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    if (_target) _target->beginWithClear(r, g, b, a, depthValue, stencilValue);
}

void ElfRenderTexture::end() {
    if (_target) _target->end();
}

void ElfRenderTexture::clear(float r, float g, float b, float a) {
    if (_target) _target->clear(r, g, b, a);
}

void ElfRenderTexture::clearDepth(float depthValue) {
    if (_target) _target->clearDepth(depthValue);
}

void ElfRenderTexture::clearStencil(int stencilValue) {
    if (_target) _target->clearStencil(stencilValue);
}

Image* ElfRenderTexture::newCCImage() { return _target ? _target->newCCImage(true) : nullptr; }

bool ElfRenderTexture::saveToFile(const char* path) {
    // Also keeps a null pointer from reaching the std::string constructor below.
    if (!_target || !path || !*path) {
        log("ElfRenderTexture: saveToFile needs a file name");
        return false;
    }
    return _target->saveToFile(std::string(path));
}

bool ElfRenderTexture::saveToFile(const char* name, int format) {
    if (!_target || !name || !*name) {
        log("ElfRenderTexture: saveToFile needs a file name");
        return false;
    }
    return _target->saveToFile(std::string(name), format);
}

void ElfRenderTexture::update(float) {
    // _refreshing stops a nested call, made while the subtree is being visited, from starting a
    // second pass on the same target.
    if (!_target || _refreshing || (!_needRefresh && !_autoRefresh)) return;
    // Cleared before drawing, so that a request made during the visit survives for the next
    // update.
    _needRefresh = false;
    // The picture must never contain itself: the sprite is hidden meanwhile.
    RefPtr<Sprite> sprite(_sprite);
    // Remembered so that a sprite someone else had hidden stays hidden afterwards.
    bool shown = sprite && sprite->isVisible();
    if (sprite) sprite->setVisible(false);
    _refreshing = true;
    // Holds the node through the visit, since members are still written after it.
    RefPtr<Node> keep(this);
    _target->beginWithClear(0, 0, 0, 0);
    // The subtree in this node's own space, its content centred on the
    // texture, where the display sprite shows it.
    matrix::push();
    // A 200 x 100 picture with 100 x 60 content shifts by (50, 20), which leaves equal margins on
    // opposite sides.
    matrix::translate(_pictureSize.width / 2 - _contentSize.width / 2,
                      _pictureSize.height / 2 - _contentSize.height / 2, 0);
    // visit() applies the node's own transform again, so its inverse goes in first and the two
    // cancel. Without it the node's position, rotation and scale would show inside the picture and
    // then act a second time on the sprite.
    matrix::multiply(Mat4::fromAffine(affineTransformInvert(nodeToParentTransform()), 0));
    visit();
    // Undoes the push above, so that end() finds the matrix stack as beginWithClear() left it.
    matrix::pop();
    _target->end();
    _refreshing = false;
    if (sprite && shown) sprite->setVisible(true);
    ++_refreshCount;
}

void ElfRenderTexture::setBlendMode(int src, int dst) {
    ElfNode::setBlendMode(src, dst);
    // The picture reaches the screen through the sprite, so the mode has to be set there too.
    // Initialising again puts the new sprite back to plain alpha blending.
    if (_sprite) _sprite->setBlendFunc(BlendFunc{GLenum(src), GLenum(dst)});
}

} // namespace elf
