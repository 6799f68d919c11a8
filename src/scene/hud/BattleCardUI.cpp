/*
 * Turns pointer input on one hand card into placement requests and keeps the card's face current.
 * A drag passes through OnBeginDrag, OnDrag and OnEndDrag; taps, ground releases of a held card
 * and cancels meet it in PlaceCard, which picks a position, has it checked and hands it to the
 * player's PlaceCardCommand. m_bCanDrag gates that path, m_nPointerId ties a drag to the pointer
 * that began it, and m_placed on the card data stops further taps and drags once a command was
 * accepted.
 */
#include "scene/hud/BattleCardUI.h"

#include "scene/hud/HandCardValues.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/skill/TargetType.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/UnitController.h"
#include "services/assets/ABManager.h"

#include <cmath>
#include <limits>
#include <vector>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector2;
using LockStep::FixVector3;

namespace {

// Half transparent for the unit shown at the drop point; kWhite accompanies the calls that hide
// it.
constexpr Engine::Color kPreviewColour{1.0F, 1.0F, 1.0F, 0.5F};
constexpr Engine::Color kWhite{1.0F, 1.0F, 1.0F, 1.0F};
constexpr float kShowDelay = 0.7F;

// Soldier and Building cards preview their unit while dragged; the other types show the range
// decal instead.
bool IsUnitCard(const CardData& card)
{
    const CardType type = card.m_cardBase->m_cardType;
    return type == CardType::Soldier || type == CardType::Building;
}

// Height comes from the scene view, not from the logic position; a unit without a view, or a view
// without a position, counts as zero.
Fix64 ViewHeight(const BattleUnitObject& unit)
{
    if (unit.m_viewController)
        if (const std::optional<Engine::Vector3> at = unit.m_viewController->ViewPosition())
            return Fix64(at->y);
    return Fix64::Zero;
}

} // namespace

// Negative infinity cannot be a pixel position, so PlaceCard can tell a tap from a drop with isinf
// alone.
Engine::Vector2 BattleCardUI::TapPoint()
{
    constexpr float inf = -std::numeric_limits<float>::infinity();
    return {inf, inf};
}

bool BattleCardUI::Replay() const { return GameData::g_bReplayMode; }

// Drags and placements stay refused until CanDrag(true) is called.
void BattleCardUI::Start()
{
    isray = true;
    m_bCanDrag = false;
    m_nPointerId = kNoPointer;
}

// ---- Display ----------------------------------------------------------------

void BattleCardUI::SetCardData(Player* player, std::shared_ptr<CardData> cardData)
{
    m_player = player;
    if (!m_face.Bound())
        return;
    // An empty slot forgets its card, so handing the same card back later counts as new and loads
    // the face again.
    if (!cardData) {
        m_cardData = nullptr;
        m_face.SetRootActive(false);
        m_face.ClearSprite(HandCardFace::Image::Picture);
        m_face.ClearSprite(HandCardFace::Image::Energy);
        return;
    }
    // The same card object leaves the face alone: no sprite is requested again and the delayed
    // show is not restarted.
    if (cardData == m_cardData)
        return;
    m_cardData = std::move(cardData);
    const CardBase& base = *m_cardData->m_cardBase;
    m_face.LoadSprite(HandCardFace::Image::Energy, ABManager::ImagesUi, EnergySpriteName(base.m_nCardEnergy));
    if (!m_face.Compact()) {
        m_face.SetName(base.m_nCardId);
        m_face.LoadSprite(HandCardFace::Image::Picture, ABManager::ImagesCard,
                          PictureSpriteName(base.m_nCardId, false));
        m_face.LoadSprite(HandCardFace::Image::Level, ABManager::ImagesUi, LevelSpriteName(m_cardData->m_level));
        m_face.LoadSprite(HandCardFace::Image::Background, ABManager::ImagesUi, BackgroundSpriteName(base.m_cardType));
        m_face.SetGlow(GlowColour(base.m_cardType));
    } else {
        m_face.LoadSprite(HandCardFace::Image::Picture, ABManager::ImagesCard, PictureSpriteName(base.m_nCardId, true));
    }
    // The flag is set by ShowCard. Without it the root stays hidden until the face calls
    // DelayShowCard, 0.7 seconds later.
    if (m_bShowImmediately) {
        m_face.SetRootActive(true);
    } else {
        m_face.SetRootActive(false);
        m_face.DelayShow(kShowDelay);
    }
}

// Activates nothing by itself: later SetCardData calls show a new card at once, and Update holds
// the cooldown overlay at its fixed fill of 0 and 1.
void BattleCardUI::ShowCard()
{
    m_bShowImmediately = true;
    m_bShowFillAmount = false;
}

void BattleCardUI::DelayShowCard() { m_face.SetRootActive(true); }

// m_bCanPlaceCard is both the answer given to taps and drags and the record of the grey state.
// Update calls this or ClearGray every frame, and the flag limits the material change to real
// transitions.
void BattleCardUI::SetGray()
{
    if (!m_face.Bound() || !m_bCanPlaceCard)
        return;
    m_bCanPlaceCard = false;
    m_face.SetGray(true);
}

void BattleCardUI::ClearGray()
{
    if (m_bCanPlaceCard || !m_face.Bound())
        return;
    m_bCanPlaceCard = true;
    m_face.SetGray(false);
}

void BattleCardUI::Update()
{
    // The held card.
    if (m_bSelected && m_cardData && m_nPointerId == kNoPointer) {
        // Steering with the joystick lets go of the held card, unless a second touch is down that
        // could be aiming it. The return also skips the cooldown and grey steps for this frame.
        if (m_scene.JoystickDragging() && m_scene.TouchCount() < 2) {
            if (playerLocal)
                playerLocal->SetSelectedCard(nullptr);
            return;
        }
        const bool zone = playerLocal && playerLocal->PlaceZoneVisible();
        const Engine::Vector2 mouse = m_scene.MousePosition();
        // A release over the card list is not a drop on the ground, and without a visible place
        // zone no release counts.
        if (zone && m_scene.MouseReleased() && !m_scene.IsPointerOverCardList(mouse))
            PlaceCard(mouse, false);
    }
    // The cooldown overlay.
    if (m_face.HasCooldown()) {
        if (m_bShowFillAmount && m_cardData && m_player) {
            const CooldownFill fill =
                ComputeCooldownFill(m_player->Energy(), m_player->m_energyFreq, m_player->m_nextAddEnergy,
                                    GameData::g_fixGameLogicTime, m_cardData->m_cardBase->m_nCardEnergy);
            m_face.SetFill(fill.cd, fill.bgCd);
        } else {
            m_face.SetFill(0.0F, 1.0F);
        }
    }
    // Grey while the map refuses the card.
    if (m_cardData && m_player && GameData::g_map) {
        if (GameData::g_map->CanPlaceCard(*m_player, *m_cardData->m_cardBase))
            ClearGray();
        else
            SetGray();
    }
}

// ---- Interaction ------------------------------------------------------------

void BattleCardUI::CanDrag(bool value)
{
    // Order matters: PlaceCard returns at once when m_bCanDrag is false, so the cancel has to run
    // before the flag is cleared. Freeing the pointer lets a later drag begin.
    if (!value && m_bCanDrag) {
        m_scene.HideCancelArea();
        PlaceCard({}, true);
        m_nPointerId = kNoPointer;
    }
    m_bCanDrag = value;
}

void BattleCardUI::OnPointerClick(std::int32_t /*pointerId*/, Engine::Vector2 /*position*/)
{
    if (!m_cardData) {
        m_bSelected = false;
        return;
    }
    if (!m_bCanPlaceCard) {
        m_scene.ShowImageTips("bt_tips_2");
        return;
    }
    // canDrag and m_bCanDrag are separate switches: the first is the public field tested here, the
    // second is set through CanDrag and tested inside PlaceCard.
    if (Replay() || !canDrag || m_cardData->m_placed || !m_face.RootActive())
        return;
    PlaceCard(TapPoint(), false);
    // The bounce answers the tap itself and plays even when the placement was refused.
    m_face.Bounce();
}

void BattleCardUI::OnBeginDrag(std::int32_t pointerId, Engine::Vector2 position)
{
    if (!m_bCanPlaceCard) {
        m_scene.ShowImageTips("bt_tips_2");
        return;
    }
    // The pointer must be free, so a second finger cannot take over a running drag.
    if (Replay() || !m_cardData || !canDrag || m_cardData->m_placed || !m_bCanDrag || m_nPointerId != kNoPointer)
        return;
    m_bSelected = true;
    m_nPointerId = pointerId;
    if (playerLocal)
        playerLocal->SetSelectedCard(this);
    isray = false;
    // The preview may arrive after this slot was destroyed. m_life dies with the slot, so the
    // expired weak pointer keeps the callback from touching it.
    std::weak_ptr<const int> alive = m_life;
    m_scene.TakeRangePreview([this, alive, position] {
        if (!alive.expired())
            RangePreviewArrived(position);
    });
}

void BattleCardUI::RangePreviewArrived(Engine::Vector2 position)
{
    // The slot may have been emptied while the preview was on its way.
    if (!m_cardData)
        return;
    const bool unitCard = IsUnitCard(*m_cardData);
    // The size is 2.24 times the attack distance: a distance of 5 gives 11.2.
    m_scene.SetRangePreview(2.24F * static_cast<float>(m_cardData->m_fixAttackDistance), !unitCard);
    if (playerLocal)
        playerLocal->ShowPlaceZone(static_cast<std::int32_t>(m_cardData->m_cardBase->m_cardType));
    m_scene.ShowCancelArea();
    const std::optional<Engine::Vector3> hit = m_scene.GroundHit(position);
    // On a miss the zone and cancel area stay up, and the first OnDrag that hits the ground
    // positions the preview.
    if (!hit)
        return;
    m_scene.MoveRangePreview({hit->x, 2.0F, hit->z});
    m_scene.PlacementLine(m_player && m_player->m_hero ? m_player->m_hero.get() : nullptr, *hit);
    if (unitCard && m_cardData->battleUnitObject) {
        m_scene.MovePreviewUnit(*m_cardData->battleUnitObject, *hit);
        m_scene.PreviewUnit(*m_cardData->battleUnitObject, true, kPreviewColour);
    }
}

void BattleCardUI::OnDrag(std::int32_t pointerId, Engine::Vector2 position)
{
    if (Replay() || !m_cardData || !m_bCanDrag || pointerId != m_nPointerId || !m_scene.HasRangePreview())
        return;
    // The answer is not needed here; the call is made so that the area's sprite follows the
    // pointer.
    static_cast<void>(m_scene.CancelAreaContains(m_scene.MousePosition()));
    const std::optional<Engine::Vector3> hit = m_scene.GroundHit(position);
    if (!hit)
        return; // nothing under the pointer: the preview stays where it was
    BattleUnitObject* unit = m_cardData->battleUnitObject.get();
    m_scene.MoveRangePreview({hit->x, 2.0F, hit->z});
    if (unit)
        m_scene.MovePreviewUnit(*unit, *hit);
    m_scene.PlacementLine(m_player && m_player->m_hero ? m_player->m_hero.get() : nullptr, *hit);
    const FixVector3 p{Fix64(hit->x), Fix64::Zero, Fix64(hit->z)};
    // Without a player the point stays out of range and is used unchanged.
    RangeCheck check{false, p.x, p.z};
    if (m_player)
        check = CheckPositionInRange(*m_player, *m_cardData, p.x, p.z);
    m_scene.RangePreviewInRange(check.ok);
    if (unit && IsUnitCard(*m_cardData))
        m_scene.PreviewUnit(*unit, check.ok, check.ok ? kPreviewColour : kWhite);
    if (playerLocal)
        playerLocal->ChangePlaceZone(check.ok);
    if (!unit)
        return;
    // The card's own unit is in no player's list until its placement lands.
    unit->SetLogicPosition(p, true);
    // Marks are rebuilt on each move; clearing first drops units that have fallen out of range.
    ClearRangeMarks();
    MarkRange(check.x, check.z);
}

void BattleCardUI::OnEndDrag(std::int32_t pointerId, Engine::Vector2 position)
{
    if (Replay() || !m_cardData || !canDrag)
        return;
    // This cleanup comes before the pointer test, so the visuals go away even if CanDrag(false)
    // has already ended the drag.
    m_scene.HideCancelArea();
    if (playerLocal)
        playerLocal->HidePlaceZone();
    if (m_cardData->battleUnitObject)
        m_scene.PreviewUnit(*m_cardData->battleUnitObject, false, kWhite);
    if (!m_bCanDrag || pointerId != m_nPointerId)
        return;
    // A release in the cancel area still goes through PlaceCard, which then clears the selection
    // and preview but sends no command.
    PlaceCard(position, m_scene.CancelAreaContains(m_scene.MousePosition()));
    m_nPointerId = kNoPointer;
}

void BattleCardUI::ClearRangeMarks() const
{
    for (Troop* troop : GameData::g_troopManager->listTroops())
        for (const auto& player : troop->listPlayer())
            for (const auto& unit : player->m_listUnits)
                unit->m_bIsInPlaceRange = BattleUnitObject::InPlaceZone::None;
}

// The caller must make sure that the card has a battle unit and that its logic position is
// current, as OnDrag does: attack targets are searched from that unit, towers from (cx, cz).
void BattleCardUI::MarkRange(Fix64 cx, Fix64 cz) const
{
    BattleUnitObject& unit = *m_cardData->battleUnitObject;
    if (const SkillData* attack = unit.getNormalAttackSkill()) {
        std::vector<TargetObject> targets;
        for (const auto& node : attack->SkillTargets())
            GameData::g_troopManager->getTargetInSkillRange(unit, node->Filter(), attack->AttackDistance(), targets);
        for (const TargetObject& t : targets) {
            if (!t.m_target)
                continue;
            const Player* owner = t.m_target->m_player;
            // A target whose owner or troop is missing is marked as Enemery, like one whose troop
            // has no local player.
            const bool friendly = owner && owner->m_troop && owner->m_troop->HasLocal();
            t.m_target->m_bIsInPlaceRange =
                friendly ? BattleUnitObject::InPlaceZone::FriendIn : BattleUnitObject::InPlaceZone::Enemery;
        }
    }
    // Tower marks apply to Soldier cards alone. They come last, so they replace a mark set by the
    // attack range, and a tower at exactly g_fixAcceptCardDistance is not marked.
    if (m_cardData->m_cardBase->m_cardType != CardType::Soldier)
        return;
    const Troop* treasure = GameData::g_troopManager->GetTreasureTroop();
    if (!treasure)
        return;
    const FixVector2 at{cx, cz};
    for (const auto& player : treasure->listPlayer())
        for (const auto& tower : player->m_listUnits)
            if (tower->m_unitBase && tower->m_unitBase->m_unitType == CardType::ArsenalTower &&
                FixVector2::Distance({tower->logicPosition().x, tower->logicPosition().z}, at) <
                    GameData::g_fixAcceptCardDistance)
                tower->m_bIsInPlaceRange = BattleUnitObject::InPlaceZone::ArensalTowerAccept;
}

// Selection and preview are cleared first, for cancels too. A placement then takes a living
// reference unit, derives a point from it or from the ground ray, and must pass the range check
// and the map before the command is sent.
void BattleCardUI::PlaceCard(Engine::Vector2 position, bool cancel)
{
    if (!m_bCanDrag)
        return;
    m_bSelected = false;
    if (playerLocal)
        playerLocal->SetSelectedCard(nullptr);
    if (m_scene.HasRangePreview())
        m_scene.ParkRangePreview();
    if (!cancel && m_cardData && m_player) {
        // The reference unit.
        const BattleUnitObject* reference = nullptr;
        const IMapObject* map = GameData::g_map.get();
        // On this kind of map the living unit with the greatest x is the reference: of x 3, 8 and
        // 5 the second wins, and on a tie the earlier in the list stays. Elsewhere it is the hero,
        // if alive.
        if (map && map->Catalog == MapCatalog::AdventureMagic) {
            for (const auto& u : m_player->m_listUnits)
                if (!u->bKilled() && (!reference || u->logicPosition().x > reference->logicPosition().x))
                    reference = u.get();
        } else if (m_player->m_hero && !m_player->m_hero->bKilled()) {
            reference = m_player->m_hero.get();
        }
        // A ground drop needs a living reference as well, although its point comes from the ray.
        if (!reference)
            return;
        Fix64 x = reference->logicPosition().x;
        Fix64 z = reference->logicPosition().z;
        Fix64 y = ViewHeight(*reference);
        bool refused = false;
        const CardData& card = *m_cardData;
        if (std::isinf(position.x) || std::isinf(position.y)) {
            m_bClick = true;
            if (card.m_cardBase->m_cardType != CardType::Magic) {
                // The random offset is drawn once, here; the command carries the resulting
                // coordinates, so the simulation does not have to repeat the draw.
                const TapOffset offset = DrawTapOffset(m_random, GameData::g_fixPlaceCardSizeMagic);
                x += Fix64(offset.x);
                z += Fix64(offset.z);
            } else {
                // A magic card lands on the reference if it has no battle unit or if its main
                // target is Friend or Self. In the remaining cases, including a unit without a
                // normal attack, the nearest target in vision is sought.
                bool onReference = !card.battleUnitObject;
                if (!onReference)
                    if (const SkillData* attack = card.battleUnitObject->getNormalAttackSkill())
                        if (const SkillTargetData* node = attack->getMainTarget()) {
                            const TargetType aim = node->Filter().m_stTarget;
                            onReference = aim == TargetType::Friend || aim == TargetType::Self;
                        }
                if (!onReference) {
                    auto& unit = const_cast<BattleUnitObject&>(*reference);
                    const TargetObject t =
                        GameData::g_troopManager->getNearestTargetInVision(unit, GameData::g_fixPlaceCardSizeMagic);
                    if (!t.m_target) {
                        // With nothing in vision the point lies half of g_fixPlaceCardSizeMagic
                        // ahead: for a size of 6, a reference at (10, 4) facing (1, 0) gives (13,
                        // 4).
                        x = reference->logicPosition().x +
                            reference->m_v3CurrentFaceDirection.x * GameData::g_fixPlaceCardSizeMagic / Fix64(2);
                        z = reference->logicPosition().z +
                            reference->m_v3CurrentFaceDirection.z * GameData::g_fixPlaceCardSizeMagic / Fix64(2);
                    } else {
                        x = t.m_target->logicPosition().x;
                        z = t.m_target->logicPosition().z;
                        y = ViewHeight(*t.m_target);
                    }
                }
            }
        } else {
            m_bClick = false;
            // A ray that hits nothing has no place to land on: refused.
            if (const std::optional<Engine::Vector3> hit = m_scene.GroundHit(position)) {
                x = Fix64(hit->x);
                y = Fix64(hit->y);
                z = Fix64(hit->z);
            } else {
                refused = true;
            }
        }
        bool ok = false;
        if (!refused) {
            const RangeCheck check = CheckPositionInRange(*m_player, card, x, z);
            // The coordinates returned by the check replace the requested ones; the map, the
            // command and the card's unit all get these.
            x = check.x;
            z = check.z;
            // The map is asked last, and only for a point in range; without a map the placement is
            // refused.
            ok = check.ok && GameData::g_map && GameData::g_map->OnPlayerPlaceCardBegin(*m_player, card, x, z);
        }
        // The error sound covers a missed ray, a failed range check and the map's refusal; a
        // command that PlaceCardCommand turns down makes no sound.
        if (!ok) {
            m_scene.PlaySound("battle_card_push_error.wav");
        } else if (m_player->PlaceCardCommand(&card, x, z)) {
            // Set as soon as the command is accepted, before the simulation places the card, so a
            // second tap or drag cannot request it again.
            m_cardData->m_placed = true;
            if (card.m_cardBase->m_cardType != CardType::Magic)
                m_scene.PlaySound("battle_card_push.wav");
            if (card.battleUnitObject) {
                BattleUnitObject& unit = *card.battleUnitObject;
                unit.SetLogicPosition(unit.RetrievePosition({x, y, z}), true);
            }
        }
    }
    isray = true;
    ClearRangeMarks();
}

} // namespace HotFix_Common
