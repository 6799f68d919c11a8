#pragma once
// The one view set of a battle: every view the battle reaches outside its
// units' own views (the makers of unit, bullet, buff, skill and player views,
// the scene's floating texts and tips, the tutorial's and the adventure
// dialogue's shows, the fog of war). The battle scene fills a BattleViewSet and the battle
// session installs it as one and clears it as one (ResetBattle clears it
// too). One null rule: a view the set leaves out, and every view while no set
// is installed (headless battles, tests, benchmarks, replays), is the null
// object of its interface, which does nothing and makes nothing; no caller
// tests for a missing view. Main thread.

#include "battle/view/AdventureDialogueView.h"
#include "battle/view/BattleSceneViews.h"
#include "battle/view/BuffView.h"
#include "battle/view/BulletController.h"
#include "battle/view/FogWar.h"
#include "battle/view/LocalPlayerView.h"
#include "battle/view/PlayerView.h"
#include "battle/view/SkillViews.h"
#include "battle/view/TutorialView.h"
#include "battle/view/UnitViews.h"

namespace HotFix_Common {

// What a scene hands over; each member is the scene's view, or none for the
// null view. The views must outlive the installation.
struct BattleViewSet {
    UnitViews* units = nullptr;
    BulletViewManager* bullets = nullptr;
    BuffViews* buffs = nullptr;
    SkillViews* skills = nullptr;
    PlayerViews* players = nullptr;
    BattleSceneViews* scene = nullptr;
    TutorialView* tutorial = nullptr;
    AdventureDialogueView* dialogue = nullptr;
    LocalPlayerView* localPlayer = nullptr;
    FogWar* fog = nullptr;
};

class BattleViews {
public:
    BattleViews() = delete;

    // Replaces the installed set by `set` as a whole.
    static void Install(const BattleViewSet& set) noexcept { s_set = set; }
    // No view is installed: every view is its null object.
    static void Clear() noexcept { s_set = BattleViewSet{}; }
    // Some view of a scene is installed (false headless).
    [[nodiscard]] static bool AnyInstalled() noexcept
    {
        return s_set.units || s_set.bullets || s_set.buffs || s_set.skills || s_set.players || s_set.scene ||
            s_set.tutorial || s_set.dialogue || s_set.localPlayer || s_set.fog;
    }

    // The installed views, each the null object where none is installed.
    [[nodiscard]] static UnitViews& Units() noexcept
    {
        static NullUnitViews none;
        return s_set.units ? *s_set.units : none;
    }
    // Whether a bullet view manager is installed (Bullets() hands out none otherwise).
    [[nodiscard]] static bool HasBullets() noexcept { return s_set.bullets != nullptr; }
    [[nodiscard]] static BulletViewManager& Bullets() noexcept
    {
        static NullBulletViewManager none;
        return s_set.bullets ? *s_set.bullets : none;
    }
    [[nodiscard]] static BuffViews& Buffs() noexcept
    {
        static NullBuffViews none;
        return s_set.buffs ? *s_set.buffs : none;
    }
    [[nodiscard]] static SkillViews& Skills() noexcept
    {
        static NullSkillViews none;
        return s_set.skills ? *s_set.skills : none;
    }
    [[nodiscard]] static PlayerViews& Players() noexcept
    {
        static NullPlayerViews none;
        return s_set.players ? *s_set.players : none;
    }
    [[nodiscard]] static BattleSceneViews& Scene() noexcept
    {
        static NullBattleSceneViews none;
        return s_set.scene ? *s_set.scene : none;
    }
    [[nodiscard]] static TutorialView& Tutorial() noexcept
    {
        static TutorialView none;
        return s_set.tutorial ? *s_set.tutorial : none;
    }
    [[nodiscard]] static AdventureDialogueView& Dialogue() noexcept
    {
        static AdventureDialogueView none;
        return s_set.dialogue ? *s_set.dialogue : none;
    }
    [[nodiscard]] static LocalPlayerView& LocalPlayer() noexcept
    {
        static LocalPlayerView none;
        return s_set.localPlayer ? *s_set.localPlayer : none;
    }

    [[nodiscard]] static FogWar& Fog() noexcept
    {
        static NullFogWar none;
        return s_set.fog ? *s_set.fog : none;
    }

private:
    static inline BattleViewSet s_set{};
};

} // namespace HotFix_Common
