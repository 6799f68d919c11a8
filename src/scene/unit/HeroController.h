#pragma once
// The view of a hero: a soldier view with a side-coloured shadow that
// carries the hero's strength bar, a light that follows the hand bone
// "guang-1" while a card is held, the hold-and-throw animation on track 1
// (over whatever track 0 plays), the flight of each placed card from the
// hand to its target, and, for the local hero outside replays, a movement
// state taken from its predicted render positions. Made by card type Hero.
// Main thread.

#include "scene/unit/SoldierController.h"

#include "engine/Vector3.h"

#include <array>
#include <cstdint>
#include <string>

namespace Engine {
struct Bone;
} // namespace Engine

namespace HotFix_Common {

class HeroController : public SoldierController {
public:
    static constexpr std::int32_t kFirstHandHeroId = 3001;
    // Local hand positions of heroes 3001, 3002 and 3003.
    static constexpr std::array<Engine::Vector3, 3> m_PlaceCardOffsetVectors = {
        Engine::Vector3{0.32F, 1.54F, 0.0F}, Engine::Vector3{0.3F, 1.5F, 0.0F}, Engine::Vector3{0.29F, 1.41F, 0.0F}};
    static inline const std::string kHandBone = "guang-1";
    static inline const std::string kShadowBlue = "ProjectorHeroShadowBlue";
    static inline const std::string kShadowRed = "ProjectorHeroShadowRed";

    // The hand position of a hero unit: its entry of the table; a unit that
    // is no hero, or a hero the table does not list, takes the first entry.
    [[nodiscard]] static Engine::Vector3 HandOffset(std::int32_t unitId, bool isHero) noexcept;
    // The shadow template of a troop: blue for the local player's troop
    // (in a replay, for troop 1), red for every other.
    [[nodiscard]] static const std::string& ShadowTemplate(std::int32_t troopId, bool localTroop, bool replay);

    void InitView(Engine::GameObject& view) override;
    void OnUpdate() override;
    void OnRenderPositionUpdate() override;
    void OnDie() override;
    void OnRemove() override;
    // The unit's path: a wire sphere of radius 0.5 one unit above each look
    // point, and a line one unit above the ground from each to the next.
    void DrawGizmos() override;

    // ---- UnitController: the card in the hand ---------------------------------
    void HoldCard() override;
    void ThrowCard() override;
    void ShowDefaultCardPlaceAnimation(Engine::Vector3 target) override;
    void ShowCardPlaceAnimation(UnitController& placed, Engine::Vector3 target) override;
    // The flight `animationName` of the place-card pool toward `target`.
    void ShowCardPlaceAnimation(const std::string& animationName, Engine::Vector3 target);
    // Picture tips and floating animations shown over the hero.
    void ShowImageTips(std::string_view name) override;
    void ShowFloatAnimation(std::string_view animation, std::string_view skin) override;

    // World position of the light; (-inf, -inf, -inf) when there is none.
    [[nodiscard]] Engine::Vector3 HandleBone() const;
    // The skeleton's bone of that name, or none (logged without a skeleton).
    [[nodiscard]] Engine::Bone* FindSpecificBone(const std::string& boneName);
    void CacheLightFlash();

    [[nodiscard]] bool HandUp() const noexcept { return m_bHandUp; }

    float m_fTime = 0.0F; // not read
    Engine::Handle<Engine::Transform> placeCardOffsetTransform;
    Engine::Handle<Engine::GameObject> m_lightFlash;
    Engine::Handle<Engine::SkeletonAnimation> m_lightMeshRender;

private:
    // Where a flight starts: the light, else the hand.
    [[nodiscard]] Engine::Vector3 FlightStart() const;
    void MakeShadow(Engine::GameObject& view);

    std::string m_boneName; // the bone found, looked up again each frame (bones move on re-initialisation)
    bool m_bHandUp = false;
    std::uint64_t m_throwListener = 0;
};

} // namespace HotFix_Common
