/*
 * Gives a player an object in the scene and plays the looping card-holding sound through it. The
 * constructor finds or makes the shared list object, hangs the player's entry below it and keeps
 * handles to the entry and its audio source; the destructor destroys the entry. Later calls go
 * through those handles, which yield null when nothing was made or the object is gone. The sound
 * clip loads asynchronously, so its callback checks the source again. ScenePlayerViews picks this
 * view or the null one by whether a runtime exists.
 */
#include "scene/unit/ScenePlayerView.h"

#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "services/assets/AudioClipAsset.h"
#include "services/assets/SimpleLoader.h"
#include "services/config/XMLManage.h"
#include "services/media/AudioManager.h"

namespace HotFix_Common {

namespace {

// "PlayerList" under the map's object (at its origin), made when missing.
Engine::GameObject& PlayerList(Engine::Runtime& runtime)
{
    const MapObject* map = MapObject::Current();
    // Without a map, or with a map that has no scene object, the parent stays null: the list is
    // then looked up by name in the whole runtime and created without a parent.
    Engine::Transform* parent = map && map->sceneObject ? &map->sceneObject->transform() : nullptr;
    if (parent) {
        if (Engine::Transform* list = parent->findChild(ScenePlayerView::kListName))
            return list->gameObject();
    } else if (Engine::GameObject* list = runtime.findObject(ScenePlayerView::kListName)) {
        return *list;
    }
    Engine::GameObject* list = runtime.createObject(ScenePlayerView::kListName, parent);
    list->transform().setLocalPosition({});
    return *list;
}

} // namespace

ScenePlayerView::ScenePlayerView(const Player& player)
{
    // With no runtime both handles stay empty, and the other methods then do nothing.
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return;
    Engine::GameObject& list = PlayerList(*runtime);
    Engine::GameObject* entry = runtime->createObject("player" + std::to_string(player.m_nPlayerId), &list.transform());
    entry->transform().setLocalPosition({});
    auto* audio = entry->addComponent<Engine::AudioSource>();
    audio->setVolume(
        XMLManage::Instance().getFloatValue(AudioManager::KeyEffectVolume, AudioManager::DefaultEffectVolume));
    m_entry = entry;
    m_audio = audio;
}

ScenePlayerView::~ScenePlayerView()
{
    if (Engine::GameObject* entry = m_entry.get())
        entry->destroy();
}

Engine::GameObject* ScenePlayerView::EntryOf(const Player& player)
{
    // The cast gives null for a player without a view as well as for one holding another kind of
    // view.
    const auto* view = dynamic_cast<const ScenePlayerView*>(player.m_view.get());
    return view ? view->Entry() : nullptr;
}

void ScenePlayerView::PlayHandleLoop()
{
    const AudioManager* sounds = AudioManager::Am.get();
    Engine::GameObject* entry = m_entry.get();
    if (!sounds || !sounds->EffectOn() || !entry)
        return;
    // The callback captures a copy of the handle, not this view, so a clip that arrives after the
    // view's end finds no source and is dropped.
    const Engine::Handle<Engine::AudioSource> audio = m_audio;
    SimpleLoader::LoadAsync<Engine::AudioClip>(AudioManager::EffectBundle, kHandleClip,
                                               Engine::Handle<Engine::Object>(entry),
                                               [audio](std::shared_ptr<Engine::AudioClip> clip) {
                                                   Engine::AudioSource* source = audio.get();
                                                   if (!source || !clip)
                                                       return;
                                                   source->setClip(std::move(clip));
                                                   source->setLoop(true);
                                                   source->play();
                                               });
}

void ScenePlayerView::StopHandleSound()
{
    if (Engine::AudioSource* source = m_audio.get(); source && source->isPlaying())
        source->stop();
}

std::unique_ptr<PlayerView> ScenePlayerViews::Make(Player& player)
{
    if (!Engine::Runtime::current())
        return std::make_unique<NullPlayerView>();
    return std::make_unique<ScenePlayerView>(player);
}

} // namespace HotFix_Common
