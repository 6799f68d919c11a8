/*
 * Copies the hero's strength into a material property and a slider as one shared fraction. The
 * start step looks up both targets, and each update returns early unless the strength differs from
 * the last one shown. Either target may be absent; the other is still written.
 */
#include "scene/unit/BattleHeroStrengthProgressBar.h"

#include "scene/detail/BattlePlayers.h"
#include "scene/detail/SceneFind.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/Slider.h"

namespace HotFix_Common {

float BattleHeroStrengthProgressBar::Progress(std::int32_t strength, std::int32_t maxStrength) noexcept
{
    if (maxStrength <= 0)
        return 0.0F;
    // Both sides are cast before dividing: 30 of 120 gives 0.25, where integer division would give
    // 0. The result is not clamped.
    return static_cast<float>(strength) / static_cast<float>(maxStrength);
}

void BattleHeroStrengthProgressBar::start()
{
    if (auto* decal = FindInChildren<Engine::DecalProjector>(gameObject()))
        material = decal;
    if (Engine::Transform* bar = transform().find(kSliderPath))
        m_slider = bar->gameObject().getComponent<Engine::Slider>();
    else
        m_slider = FindInChildren<Engine::Slider>(gameObject());
}

void BattleHeroStrengthProgressBar::update()
{
    // The pointer is checked against the battle's players before it is dereferenced.
    const Player* live = IsBattlePlayer(player) ? player : nullptr;
    const UnitHero* hero = live ? live->m_hero.get() : nullptr;
    // The initial currentProgress is the smallest int32, so the first real strength counts as a
    // change and gets drawn.
    if (!hero || hero->stregth() == currentProgress)
        return;
    // Stores the raw strength, not the fraction, because the comparison above works on raw
    // strength.
    currentProgress = hero->stregth();
    const float progress = Progress(currentProgress, GameData::g_nMaxStrength);
    if (Engine::RenderComponent* renderer = material.get(); renderer && renderer->material())
        renderer->instanceMaterial().properties().setFloat("_Progress", progress);
    if (Engine::Slider* slider = m_slider.get())
        slider->setValueWithoutNotify(progress);
}

} // namespace HotFix_Common
