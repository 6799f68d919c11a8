#include "runner/ClientSound.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "services/media/AudioManager.h"

namespace ClientScreens {

AudioManager& AddSoundManager(Engine::Runtime& runtime)
{
    if (AudioManager* live = AudioManager::Am.get())
        return *live;
    // Its creation makes it the one instance and applies the stored volumes.
    return *runtime.createObject("AudioManager")->addComponent<AudioManager>();
}

} // namespace ClientScreens
