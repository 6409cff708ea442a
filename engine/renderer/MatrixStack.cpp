/*
 * Holds three matrix stacks; mode() picks the one that pushes, pops and changes work on, while
 * top() reads the one it is given. Each stack keeps at least one matrix, so back() is valid.
 * Loads, multiplies and pops in projection mode first flush the queued quads, then raise the
 * projection generation, which the renderer compares to split its batches.
 */
#include "engine/renderer/MatrixStack.h"
#include "engine/base/Assert.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace matrix {

namespace {
struct Stacks {
    std::vector<Mat4> s[3];
    MatrixMode mode = MatrixMode::ModelView;
    unsigned int projGen = 1;
    Stacks() {
        for (auto& v : s) {
            v.reserve(32);
            v.emplace_back();
        }
    }
};
Stacks& st() {
    static Stacks stacks;
    return stacks;
}
std::vector<Mat4>& cur() { return st().s[int(st().mode)]; }
void touched() {
    if (st().mode == MatrixMode::Projection) {
        // Queued quads were transformed for the old projection.
        Renderer::getInstance()->flush();
        ++st().projGen;
    }
}
} // namespace

void mode(MatrixMode m) { st().mode = m; }
MatrixMode currentMode() { return st().mode; }

void push() { cur().push_back(cur().back()); }

void pop() {
    if (cur().size() <= 1) {
        ENGINE_ASSERT(false, "matrix stack underflow");
        return;
    }
    // Must run before the matrix is dropped, since the flush reads the top projection to draw the
    // quads queued under it.
    touched();
    cur().pop_back();
}

void loadIdentity() { touched(); cur().back().setIdentity(); }
void load(const Mat4& m) { touched(); cur().back() = m; }
// m goes on the right, so the newest transform reaches a vertex first: translate by 10, then scale
// by 2, takes x = 1 to 12.
void multiply(const Mat4& m) { touched(); cur().back() = cur().back() * m; }
void translate(float x, float y, float z) { multiply(Mat4::translation(x, y, z)); }
void scale(float x, float y, float z) { multiply(Mat4::scaling(x, y, z)); }
void rotateZ(float radians) { multiply(Mat4::rotationZ(radians)); }
const Mat4& top(MatrixMode m) { return st().s[int(m)].back(); }
unsigned int projectionGeneration() { return st().projGen; }

void resetAll() {
    for (auto& v : st().s) {
        v.clear();
        v.emplace_back();
    }
    st().mode = MatrixMode::ModelView;
    ++st().projGen;
}

} // namespace matrix
} // namespace engine
