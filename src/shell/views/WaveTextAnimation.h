#pragma once
// A wave running through the letters of a mesh text label on its object:
// one visible character after another rises and falls over waveDuration,
// delayBetweenChars apart, then the wave starts over after a pause of
// waveDuration. The routines run on the persistent routine host; the label's
// text is taken once, at the first update.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/MeshText.h"

#include <vector>

class WaveTextAnimation final : public Engine::Component {
public:
    float waveDuration = 1.0f;      // seconds
    float waveAmplitude = 5.0f;     // text units
    float delayBetweenChars = 0.1f; // seconds

    Engine::Handle<Engine::MeshText> meshText;
    std::vector<Engine::MeshText::CharacterQuad> originalVertices; // as drawn at the start
    Engine::RoutineHandle waveRoutine;

protected:
    void start() override;
    void onDestroy() override;
};
