#pragma once
// The card information screen's live preview: a local battle of two sides
// whose units come in timed waves (MapCardView places and loops them). The
// first battle string sets the preview up: the map of the preview loaded
// through the battle's own steps (the pool warmed, the map template, its
// bootstrap, the navigation grid), then the battle started; later strings
// replace the waves. A string is read whole before anything changes, so a
// bad one leaves the preview and the battle globals as they were. The
// preview and a real battle share the battle globals: a preview is refused
// while another battle holds them. Main thread.

#include "scene/flow/BattleMediator.h"
#include "scene/flow/SceneViews.h"

#include "battle/core/MapRespawnList.h"
#include "battle/loop/BattleSession.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
}

namespace HotFix_Common {
class BattleLevelSource;
class Terrain;
} // namespace HotFix_Common

namespace HotFix_View {

class BattleLogicMB;

// The waves of a battle string: [side 1, side 2], each side a list of waves,
// each wave a list of units [unit id, x, y, delay] (whole numbers or their
// digits as strings; further elements ignored), every unit at level 3.
struct CardPreviewWaves {
    std::vector<HotFix_Common::MapRespawnList> side1;
    std::vector<HotFix_Common::MapRespawnList> side2;
};
// Throws std::invalid_argument naming the fault.
[[nodiscard]] CardPreviewWaves ParseBattleString(const std::string& text);

class CardInfoBattleView : public Engine::Component {
public:
    static constexpr std::int32_t kLocalPlayer = 100001;
    static constexpr std::int32_t kOtherPlayer = 100002;
    static inline const std::string kDefaultString = "[[],[]]";

    CardInfoBattleView();
    ~CardInfoBattleView() override;

    // The first call sets the preview up, later ones replace the waves.
    // Throws std::invalid_argument for a bad string, std::logic_error when
    // another battle holds the battle globals; both before any change.
    void SetBattleString(const std::string& text);

    [[nodiscard]] BattleInitState initState() const noexcept { return m_initState; }
    void initState(BattleInitState state) noexcept { m_initState = state; }

    [[nodiscard]] static Packet::PlayerPacket CreatePlayer(std::int32_t playerId, std::int32_t team);

    // Milliseconds since 1970 that seed a new preview; none: the system clock.
    std::function<std::int64_t()> NowMs;
    // Where the preview map's templates and grid data come from; none: the
    // shipped bundles.
    std::shared_ptr<HotFix_Common::BattleLevelSource> Level;

    std::unique_ptr<BattleLogicMB> logicMB;
    HotFix_Common::BattleLogic* battleLogic = nullptr;

    [[nodiscard]] HotFix_Common::BattleSession& Session() noexcept { return m_session; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    enum class Load { Idle, MapTemplate, Navigation, Grid, Settle };

    void SetUp(const CardPreviewWaves& waves);
    void LoadMapTemplate();
    void LoadNavigation();
    void StepGrid();
    void StartBattle();
    void Fail(const std::string& why);

    // The views that draw the waves' units (their bars, skills, buffs,
    // bullets and floating texts); no fog and no local player's hand.
    HotFix_Common::SceneViews m_views;
    HotFix_Common::BattleSession m_session;
    std::shared_ptr<const Packet::GameInitPacket> m_start;
    BattleInitState m_initState = BattleInitState::None;
    bool m_bDestroy = false;
    Load m_load = Load::Idle;
    Engine::Handle<Engine::GameObject> m_level;
    Engine::Handle<Engine::GameObject> m_grid;
    HotFix_Common::Terrain* m_terrain = nullptr;
    double m_settleUntil = 0.0;
};

// Hides its own object once the preview is neither paused nor warming the
// pool; the screen shows it again when it asks for a new preview.
class BattleViewLoading : public Engine::Component {
protected:
    void update() override;
};

// Makes the preview camera "Map/BattleCamera" draw into a render texture of
// this component's rectangle, shown by the raw image on its object.
class BattleViewRowImageInit : public Engine::Component {
protected:
    void start() override;
};

// The preview's components by the names that templates give them (with and
// without "HotFix_View.").
void RegisterPreviewComponents(Engine::ComponentRegistry& registry);

} // namespace HotFix_View
