#pragma once
// The scene's view set, installed through the battle session: the unit
// views (the view component of each unit's kind, its view object from the
// object pool, the buff controller of the kinds that have one), the buff
// views, the skill view controllers on them, the floating texts,
// tips and animations, the bullet views, each player's object ("player" +
// id), the local player's view and the fog of war (the
// "FogOfWar" of the loaded map, once the battle flow has bound it; until
// then, and after it is gone, it does nothing). The other views of the set
// are the null ones until the scene brings them. Main thread.

#include "scene/buff/SceneBuffViews.h"
#include "scene/bullet/SceneBulletViewManager.h"
#include "scene/hud/SceneLocalPlayerView.h"
#include "scene/text/SceneFloatViews.h"
#include "scene/unit/ScenePlayerView.h"
#include "scene/world/SceneFogWar.h"

#include "battle/view/BattleViews.h"
#include "battle/view/FogWar.h"
#include "battle/view/SkillViews.h"
#include "battle/view/UnitViews.h"
#include "engine/Handle.h"

namespace HotFix_Common {

class SceneFogViews;

// Each unit's scene object gets its view component and a HideInFogCustom
// with the battle's fog (its picture hidden while it stands in the fog).
class SceneUnitViews final : public UnitViews {
public:
    SceneFogViews* fog = nullptr; // set by SceneViews
    Made CreateUnitView(BattleUnitObject& unit, std::string_view name, Component component,
                        bool withBuffController) override;
    void GetCachedUnit(BattleUnitObject& unit, std::function<void(Engine::GameObject&)> callback) override;
};

// The skill view controllers: each skill of a unit with a scene view gets
// the child "[skill]<id>" of the unit's view object, found again on a pooled
// view, with the controller of its class (SkillControllerBase::AddByName).
class SceneSkillViews final : public SkillViews {
public:
    SkillController* BindSkillController(SkillData& skill, const std::string& objectName,
                                         const std::string& className) override;
};

// The fog of war as the battle reaches it: the scene's fog component, held
// by a handle, so that a fog that went with its map is simply absent.
class SceneFogViews final : public FogWar {
public:
    void Bind(SceneFogWar* fog) noexcept { m_fog = fog; }
    [[nodiscard]] SceneFogWar* Bound() const noexcept { return m_fog.get(); }

    void AddRevealer(BattleUnitObject& unit) override
    {
        if (SceneFogWar* fog = m_fog.get())
            fog->AddRevealer(unit);
    }
    void RemoveRevealer(BattleUnitObject& unit) override
    {
        if (SceneFogWar* fog = m_fog.get())
            fog->RemoveRevealer(unit);
    }
    void FogWarDisabled() override
    {
        if (SceneFogWar* fog = m_fog.get())
            fog->FogWarDisabled();
    }

private:
    Engine::Handle<SceneFogWar> m_fog;
};

// The bullet view pool as the battle reaches it: the scene's current
// BulletViewManager, none (no view) while the scene has none.
class SceneBulletViews final : public BulletViewManager {
public:
    void GetBullet(std::string_view skin, std::function<void(BulletController&)> callback) override
    {
        if (SceneBulletViewManager* pool = SceneBulletViewManager::getInstance())
            pool->GetBullet(skin, std::move(callback));
    }
    void Clear() override
    {
        if (SceneBulletViewManager* pool = SceneBulletViewManager::getInstance())
            pool->Clear();
    }
};

struct SceneViews {
    SceneViews() { units.fog = &fog; }
    SceneViews(const SceneViews&) = delete;
    SceneViews& operator=(const SceneViews&) = delete;

    SceneUnitViews units;
    SceneBulletViews bullets;
    SceneBuffViews buffs;
    SceneSkillViews skills;
    SceneFloatViews floats;
    ScenePlayerViews players;
    SceneLocalPlayerView localPlayer;
    SceneFogViews fog;
    // The tutorial's pointers, brought by the layer that owns its overlays;
    // none: the null view.
    TutorialView* tutorial = nullptr;

    [[nodiscard]] BattleViewSet Set()
    {
        return BattleViewSet{.units = &units,
                             .bullets = &bullets,
                             .buffs = &buffs,
                             .skills = &skills,
                             .players = &players,
                             .scene = &floats,
                             .tutorial = tutorial,
                             .localPlayer = &localPlayer,
                             .fog = &fog};
    }
};

} // namespace HotFix_Common
