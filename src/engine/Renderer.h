#pragma once
// The seam between the engine and a drawing backend. The Runtime calls
// render once per frame after the late updates. The headless backend builds
// the frame's draw list and keeps it, so tests can read what would be drawn;
// a windowed backend lives in src/platform, the only code that knows a
// windowing or graphics library.

#include "engine/render/DrawList.h"

namespace Engine {

class Runtime;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(Runtime& runtime) = 0;
};

class HeadlessRenderer final : public Renderer {
public:
    void render(Runtime& runtime) override
    {
        buildDrawList(runtime, m_last);
        ++m_frames;
    }
    [[nodiscard]] unsigned long long frames() const noexcept { return m_frames; }
    // The draw list of the last frame.
    [[nodiscard]] const DrawList& lastDrawList() const noexcept { return m_last; }

private:
    DrawList m_last;
    unsigned long long m_frames = 0;
};

} // namespace Engine
