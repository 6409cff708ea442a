#pragma once

namespace elf {

// The perspective of an Elf3DLayer: vertical field of view in degrees, width ÷
// height, and the near and far clipping depths.
struct Perspective {
    float fovy = 60;
    float aspect = 1;
    float zNear = 0.1f;
    float zFar = 1000;
};

} // namespace elf
