#pragma once
// The scene side of each player: the object "player" + id under
// "PlayerList" (itself under the loaded map's object, so that the local
// positions of the objects below it stay map positions), with the audio
// source of the card-holding sound. The hero's view puts the hero's scene
// object under it. The object goes with the view. Main thread.

#include "battle/view/PlayerView.h"
#include "engine/Handle.h"

#include <memory>
#include <string>

namespace Engine {
class AudioSource;
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class ScenePlayerView final : public PlayerView {
public:
    static inline const std::string kListName = "PlayerList";
    static inline const std::string kHandleClip = "handle";

    explicit ScenePlayerView(const Player& player);
    ~ScenePlayerView() override;
    ScenePlayerView(const ScenePlayerView&) = delete;
    ScenePlayerView& operator=(const ScenePlayerView&) = delete;

    // The player's object ("player" + id), none once it is gone.
    [[nodiscard]] Engine::GameObject* Entry() const noexcept { return m_entry.get(); }
    // The object of `player`'s scene view, none for a player without one.
    [[nodiscard]] static Engine::GameObject* EntryOf(const Player& player);

    void PlayHandleLoop() override;
    void StopHandleSound() override;

private:
    Engine::Handle<Engine::GameObject> m_entry;
    Engine::Handle<Engine::AudioSource> m_audio;
};

// Makes a ScenePlayerView for every player while an engine runtime runs,
// the null view otherwise.
class ScenePlayerViews final : public PlayerViews {
public:
    [[nodiscard]] std::unique_ptr<PlayerView> Make(Player& player) override;
};

} // namespace HotFix_Common
