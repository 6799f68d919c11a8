#pragma once
// An off-screen colour target a camera draws into, which a raw image may
// show; the GPU backend keeps a framebuffer for it (resized when the size
// changes), the headless backend only its size.

#include <string>

namespace Engine {

struct RenderTexture {
    int width = 256;
    int height = 256;
    int depthBits = 24;   // 0, 16 or 24
    int antiAliasing = 1; // samples per pixel: 1, 2, 4 or 8
    std::string name;
};

} // namespace Engine
