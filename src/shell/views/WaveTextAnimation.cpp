#include "shell/views/WaveTextAnimation.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "services/util/RoutineManager.h"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

namespace {

// The code points of UTF-8 `text`; a broken byte counts as one character.
std::vector<char32_t> characters(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6               ? 2
            : (lead >> 4) == 0xE               ? 3
            : (lead >> 3) == 0x1E              ? 4
                                               : 1;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// For each character of the label's text, the index of its quad among the
// visible characters, or -1 when it draws nothing.
std::vector<int> visibleIndices(const Engine::MeshText& label)
{
    const std::vector<Engine::MeshText::CharacterQuad> quads = label.characterVertices();
    std::vector<int> out;
    std::size_t next = 0;
    for (char32_t c : characters(label.text())) {
        const bool visible = next < quads.size() && quads[next].character == c;
        out.push_back(visible ? static_cast<int>(next++) : -1);
    }
    return out;
}

float frameSeconds()
{
    const Engine::Runtime* runtime = Engine::Runtime::current();
    return runtime ? runtime->time().deltaTime : 0.0f;
}

// Raises visible character `quad` along half a sine over `duration`, then
// resets every character of the label.
Engine::Routine waveCharacter(Engine::Handle<Engine::MeshText> label, int quad, float duration, float amplitude)
{
    float timer = 0.0f;
    while (timer < duration) {
        Engine::MeshText* text = label.get();
        if (!text)
            co_return;
        const float rise = amplitude * std::sin(timer / duration * std::numbers::pi_v<float>);
        text->setCharacterOffset(static_cast<std::size_t>(quad), {0.0f, rise});
        timer += frameSeconds();
        co_await Engine::nextFrame;
    }
    if (Engine::MeshText* text = label.get())
        text->clearCharacterOffsets();
}

// Endless: starts a character wave per visible character, `delay` apart,
// and pauses `duration` after the last one.
Engine::Routine waveSequence(Engine::Handle<Engine::MeshText> label, float duration, float amplitude, float delay)
{
    for (;;) {
        const Engine::MeshText* text = label.get();
        if (!text)
            co_return;
        const std::vector<int> visible = visibleIndices(*text);
        for (int quad : visible) {
            if (quad < 0)
                continue;
            RoutineManager::DoRoutine(waveCharacter(label, quad, duration, amplitude));
            co_await Engine::WaitForSeconds{delay};
        }
        co_await Engine::WaitForSeconds{duration};
    }
}

} // namespace

void WaveTextAnimation::start()
{
    Engine::MeshText* label = gameObject().getComponent<Engine::MeshText>();
    meshText = label;
    if (!label)
        return;
    label->clearCharacterOffsets();
    originalVertices = label->characterVertices();
    waveRoutine = RoutineManager::DoRoutine(waveSequence(meshText, waveDuration, waveAmplitude, delayBetweenChars));
}

void WaveTextAnimation::onDestroy() { RoutineManager::StopRoutine(waveRoutine); }
