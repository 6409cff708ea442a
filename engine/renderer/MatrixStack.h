#pragma once
#include "engine/base/Mat4.h"
#include <vector>

namespace engine {

enum class MatrixMode { ModelView, Projection, Texture };

// The projection, model-view and texture matrix stacks nodes push and pop while visiting.
namespace matrix {
void mode(MatrixMode m);
MatrixMode currentMode();
void push();
void pop();
void loadIdentity();
void load(const Mat4& m);
void multiply(const Mat4& m);
void translate(float x, float y, float z);
void scale(float x, float y, float z);
void rotateZ(float radians);
const Mat4& top(MatrixMode m);
// Bumped whenever the projection changes, so batches know when to split.
unsigned int projectionGeneration();
void resetAll();
} // namespace matrix

} // namespace engine
