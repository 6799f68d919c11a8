#pragma once
// The one font of the mini-game build: the shell's text labels take it when
// it is set. Nothing sets it on the other builds. Main thread only.

#include <memory>

namespace Engine {
class Font;
} // namespace Engine

class WXFont {
public:
    static inline std::shared_ptr<Engine::Font> font;
};
