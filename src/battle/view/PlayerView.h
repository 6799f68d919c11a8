#pragma once
// The scene side of one player: its scene object "player" + id under
// "PlayerList", the audio source that plays the card-holding sound, and the
// developer gizmo. The battle scene installs the maker (PlayerViews) in the
// view set (BattleViews); without one (headless battles) every player gets
// the null view, which plays nothing.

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
};

// Plays nothing.
class NullPlayerView final : public PlayerView {
public:
    void PlayHandleLoop() override {}
    void StopHandleSound() override {}
};

// The maker of player views: one view per player, made with the player.
class PlayerViews {
public:
    virtual ~PlayerViews() = default;
    // Never none: a player the scene does not show gets a NullPlayerView.
    [[nodiscard]] virtual std::unique_ptr<PlayerView> Make(Player& player) = 0;
};

// Makes the null view for every player.
class NullPlayerViews final : public PlayerViews {
public:
    [[nodiscard]] std::unique_ptr<PlayerView> Make(Player&) override { return std::make_unique<NullPlayerView>(); }
};

} // namespace HotFix_Common
