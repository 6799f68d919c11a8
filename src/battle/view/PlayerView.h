#pragma once
// The scene side of one player: its scene object "player" + id under
// "PlayerList", the audio source that plays the card-holding sound, and the
// developer gizmo. The battle scene registers a factory; without one
// (headless battles) players have no view.

#include <functional>
#include <memory>

namespace HotFix_Common {

class Player;

class PlayerView {
public:
    virtual ~PlayerView() = default;

    // Loads the clip "handle" of the effects bundle under the hero's scene
    // object and plays it looped on the player's audio source, when sound
    // effects are on.
    virtual void PlayHandleLoop() = 0;
    // Stops the audio source when it plays.
    virtual void StopHandleSound() = 0;

    using Factory = std::function<std::unique_ptr<PlayerView>(Player&)>;
    // Main thread. Registering none removes the factory.
    static void RegisterFactory(Factory factory) { s_factory = std::move(factory); }
    [[nodiscard]] static std::unique_ptr<PlayerView> Make(Player& player)
    {
        return s_factory ? s_factory(player) : nullptr;
    }

private:
    static inline Factory s_factory;
};

} // namespace HotFix_Common
