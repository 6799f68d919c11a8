/*
 * Adds a click listener that looks the audio manager up on each click and stays silent when there
 * is none.
 */
#include "shell/widgets/ButtonView.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "services/media/AudioManager.h"

void ButtonView::start()
{
    btn = gameObject().getComponent<Engine::Button>();
    if (!btn)
        return;
    btn->addListener([] {
        if (AudioManager* audio = AudioManager::Am.get())
            audio->PlaySound(kClickSound);
    });
}
