#include "Extends/node/Elf3DNode.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include <cmath>

using namespace engine;

namespace elf {

namespace {

// Rotation by `degrees` about the unit axis (x, y, z), right-handed.
Mat4 rotation(float degrees, float x, float y, float z) {
    float a = degrees * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat4 m;
    m.m[0] = t * x * x + c;
    m.m[1] = t * x * y + s * z;
    m.m[2] = t * x * z - s * y;
    m.m[4] = t * x * y - s * z;
    m.m[5] = t * y * y + c;
    m.m[6] = t * y * z + s * x;
    m.m[8] = t * x * z + s * y;
    m.m[9] = t * y * z - s * x;
    m.m[10] = t * z * z + c;
    return m;
}

} // namespace

Elf3DNode* Elf3DNode::create() {
    auto* n = new Elf3DNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

Elf3DNode::Elf3DNode() = default;
Elf3DNode::~Elf3DNode() = default;

void Elf3DNode::transform3D() {
    matrix::translate(getPositionX(), getPositionY(), getVertexZ());
    // Turns read clockwise when looked at along each axis, as the engine's
    // 2D rotation does.
    if (getRotation() != 0) matrix::multiply(rotation(getRotation(), 0, 0, -1));
    if (_rotateX != 0) matrix::multiply(rotation(_rotateX, -1, 0, 0));
    if (_rotateY != 0) matrix::multiply(rotation(_rotateY, 0, -1, 0));
    matrix::scale(getScaleX(), getScaleY(), _scaleZ);
    if (hasCamera()) getCamera()->locate();
    const Point& ap = getAnchorPointInPoints();
    if (ap.x != 0 || ap.y != 0) matrix::translate(-ap.x, -ap.y, 0);
}

void Elf3DNode::visit() {
    bool wasOn = gl::isDepthTestEnabled();
    _savedDepthTest = wasOn;
    bool switched = wasOn != _useDepthTest;
    if (switched) gl::enableDepthTest(_useDepthTest);
    if (isVisible() && getOpacity() != 0) {
        RefPtr<Node> keep(this); // a drawing step may drop the last outside reference
        matrix::push();
        transform3D();
        draw();
        visitChildren();
        matrix::pop();
    }
    if (switched) gl::enableDepthTest(wasOn);
}

void Elf3DNode::visitChildren() {
    if (!_children || _children->count() == 0) return;
    // The scratch list is taken for the walk, so a nested visit of this node
    // (a delegate drawing it twice) gets a list of its own; its references keep
    // the children alive if one is removed meanwhile.
    std::vector<RefPtr<Node>> list;
    list.swap(_sortScratch);
    list.clear();
    if (_drawOrdianlByZ) {
        for (auto& c : _children->data()) {
            RefPtr<Node> n(static_cast<Node*>(c.get()));
            size_t i = list.size();
            list.push_back(n);
            // Insertion sort: only a strictly smaller z moves forward, so equal
            // depths keep their child order.
            while (i > 0 && n->getVertexZ() < list[i - 1]->getVertexZ()) {
                list[i] = list[i - 1];
                --i;
            }
            list[i] = n;
        }
        if (_useDepthTest)
            for (size_t i = list.size(); i-- > 0;) list[i]->visit();
        else
            for (auto& n : list) n->visit();
    } else {
        sortAllChildren();
        for (auto& c : _children->data()) list.emplace_back(static_cast<Node*>(c.get()));
        for (auto& n : list) n->visit();
    }
    list.clear();
    if (_sortScratch.empty()) _sortScratch.swap(list);
}

} // namespace elf
