#pragma once
// The client's sound manager: one scene object "AudioManager" that lives for
// the whole run (it survives scene loads) and plays through the runtime's
// audio device. The windowed client adds it to the start scene, to the window
// battle and to the test bench; a headless battle has none and stays silent.
// Main thread only.

class AudioManager;

namespace Engine {
class Runtime;
}

namespace ClientScreens {

// The live sound manager, made in `runtime` when there is none.
AudioManager& AddSoundManager(Engine::Runtime& runtime);

} // namespace ClientScreens
