#pragma once
// The seam between the engine and a drawing backend. The Runtime calls
// render once per frame after the late updates; the headless backend draws
// nothing. A windowed backend lives in its own files and is the only code
// that knows a windowing or graphics library.

namespace Engine {

class Runtime;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(Runtime& runtime) = 0;
};

class HeadlessRenderer final : public Renderer {
public:
    void render(Runtime&) override { ++m_frames; }
    [[nodiscard]] unsigned long long frames() const noexcept { return m_frames; }

private:
    unsigned long long m_frames = 0;
};

} // namespace Engine
