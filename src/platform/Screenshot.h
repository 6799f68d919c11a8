#pragma once
// Pixels read back from the renderer (rows bottom to top, as the engine's
// textures keep them) written to a PNG file, top row first.

#include "engine/Color32.h"

#include <filesystem>
#include <vector>

namespace Platform {

// False, with one logged line naming the file, when the size does not match or the file cannot be written.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<Engine::Color32>& pixels);

} // namespace Platform
