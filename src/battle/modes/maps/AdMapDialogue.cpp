// sim-float: a camera-move action's delay is a float of the view; the bubble's drawing order is a view value
// AdMapDialogue at run time: the page chain, the page actions, the scripted
// units, freezing and releasing the battle's units, the speech bubble, the
// page texts.
#include "battle/modes/maps/AdMapDialogue.h"

#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "battle/view/BattleViews.h"

#include "services/locale/LocaleManager.h"
#include "services/util/EngineTools.h"

#include <cmath>
#include <string>

namespace HotFix_Common {

namespace {

using Builder = NavHelpUtils::NavHelpBuilder;

// Units of every player, in team, player and list order.
template <class F>
void ForEachUnit(F&& f)
{
    for (Player* p : GameData::g_troopManager->getAllPlayer()) {
        // A copy: a callback may change the list.
        const auto units = p->m_listUnits;
        // The copied pointers also keep each unit alive until the loop ends. A unit that f adds is
        // not visited in this pass.
        for (const auto& unit : units)
            f(*unit);
    }
}

Builder::NPCDirection Direction(std::int32_t v)
{
    // Only 2 means right; 0, 1 and unknown table values all become left.
    return v == 2 ? Builder::NPCDirection::Right : Builder::NPCDirection::Left;
}

Builder::NPCSkinColor Colour(std::int32_t v)
{
    return v == 2 ? Builder::NPCSkinColor::Red : Builder::NPCSkinColor::Blue;
}

// The battle's local player: the network manager's, else the player that
// carries the local player's id (a seat the computer plays, as in the
// headless runner). None in a replay, which has no local player.
Player* LocalPlayer(TroopManager& tm)
{
    const MapObject* map = MapObject::Current();
    // Prefers the network manager of the current map and falls back to the shared instance when no
    // map is current.
    const UDPManager& net = map ? map->Net() : UDPManager::Instance();
    if (Player* local = net.Player())
        return local;
    return net.PlayerId() > 0 ? tm.getPlayer(net.PlayerId()) : nullptr;
}

} // namespace

// InitDialog calls this while it builds the chain, so each page keeps the text found at that
// moment.
std::string AdMapDialogueDetail::GetText() const
{
    return LocaleManager::GetStringById("mapdialoguedesc", std::to_string(Dialogue_id), std::to_string(Sort))
        .value_or(std::string());
}

// Has to run before the dialogue is prepared again. Table entries stay and only lose their unit;
// hero entries go, because UpdateDialogueUintId appends them anew and GetUnitById would otherwise
// meet two entries with one id.
void AdMapDialogue::Clear()
{
    m_onClose = nullptr;
    startBuilder = nullptr;
    m_currentDetail = nullptr;
    m_startIndex = 0;
    m_endIndex = 0;
    // Runs backwards so that an erase shifts only entries already handled.
    for (std::size_t i = m_listDialogueUnit.size(); i-- > 0;) {
        AdMapDialogueUnit& entry = m_listDialogueUnit[i];
        // Read before Unit is reset, since the type can be asked only through that pointer.
        const bool hero = entry.Unit && entry.Unit->m_type == CardType::Hero;
        entry.Unit = nullptr;
        if (hero)
            m_listDialogueUnit.erase(m_listDialogueUnit.begin() + static_cast<std::ptrdiff_t>(i));
    }
    BattleViews::Dialogue().HideSpeechBubble();
}

// Turns the pages into a linked chain in list order: pages A, B and C become A to B to C, and only
// C carries the close callback. Expects startBuilder to be empty, as Clear leaves it.
void AdMapDialogue::InitDialog(CallBack onClose, CallBack stepStart, CallBack stepEnd)
{
    m_onClose = std::move(onClose);
    Builder::Ptr previous;
    for (const AdMapDialogueDetail& page : m_listDialogueDetail) {
        Builder::Ptr b = Builder::Create();
        b->SetStepStart(stepStart).SetStepEnd(stepEnd).SetSkip(false);
        b->SetNPC(page.Npc, "", page.GetText(), Direction(page.Is_left), Colour(page.Skin_color));
        b->SetShadow(page.Shadow, Direction(page.Shadow_is_left), Colour(page.Shadow_color));
        b->SetTouch(true);
        if (previous)
            previous->SetNextBuilder(b);
        // Only the first page is kept here; the others are reached through the links between
        // builders. A startBuilder left from an earlier run would stay the start.
        if (!startBuilder)
            startBuilder = b;
        previous = b;
    }
    // The callback captures this, so the dialogue object must outlive the chain it has built.
    if (previous)
        previous->SetCallback([this] { OnDialogueClose(); });
    // Hands the units of later Change actions to the view ahead of time. Only entries already
    // bound to a unit are found, so units and hero entries have to be in place before this call to
    // be cached.
    for (const AdMapDialogueDetail& page : m_listDialogueDetail)
        for (const AdMapDialogueUnitAction& action : page.DialogueUnitActionList)
            if (action.Action == static_cast<std::int32_t>(AdMapDialogueUnitActionType::Change))
                if (BattleUnitObject* unit = GetUnitById(action.UnitId))
                    BattleViews::Dialogue().CacheUnit(*unit);
}

void AdMapDialogue::Show(CallBack onClose, const CallBack& /*stepStart*/, const CallBack& /*stepEnd*/)
{
    // An empty onClose leaves the handler from InitDialog in place. The step callbacks are ignored
    // because the pages already hold theirs.
    if (onClose)
        m_onClose = std::move(onClose);
    DisableAllMoveAndAttack();
    if (startBuilder)
        startBuilder->Show();
}

void AdMapDialogue::DisableAllMoveAndAttack()
{
    ForEachUnit([](BattleUnitObject& unit) {
        // A unit whose attack is already disabled is passed over whole, so its MoveDisabled status
        // is not touched either.
        if (unit.bKilled() || unit.checkStatus(Status::AttackDisabled))
            return;
        unit.setStatus(Status::MoveDisabled, 1);
        unit.setStatus(Status::AttackDisabled, 1);
    });
}

// Applies the opposite of the freeze to living units and drops the forced facing and move target
// that CreateUnit and Move actions set, so scripted orders end with the dialogue.
void AdMapDialogue::EnableAllMoveAndAttack()
{
    ForEachUnit([](BattleUnitObject& unit) {
        if (unit.bKilled())
            return;
        unit.setStatus(Status::MoveDisabled, -1);
        unit.setStatus(Status::AttackDisabled, -1);
        unit.m_nFaceByForced = 0;
        unit.m_v3MovePositionByForced = LockStep::FixVector3::Infinity;
    });
}

void AdMapDialogue::OnDialogueClose()
{
    // Released before the handler runs: if the handler opens another dialogue, its freeze would be
    // undone by a release that came later.
    EnableAllMoveAndAttack();
    BattleViews::Dialogue().DestroySpeechBubble();
    if (m_onClose) {
        // The handler may be the last owner of what it captured.
        const CallBack close = m_onClose;
        // Calls the copy, so a handler that runs Clear and empties m_onClose does not destroy the
        // function being executed.
        close();
    }
}

// Start and End each have their own page counter, so the n-th Start and the n-th End both work on
// page n. The caller must send them once per page and in order, since no page number is passed.
void AdMapDialogue::UnitAction(std::int32_t trigger)
{
    std::int32_t& counter =
        trigger == static_cast<std::int32_t>(AdmapDialogueUnitActionTrigger::Start) ? m_startIndex : m_endIndex;
    // Past the last page nothing changes, and m_currentDetail stays on the page handled last.
    if (counter < 0 || static_cast<std::size_t>(counter) >= m_listDialogueDetail.size())
        return;
    // Points into the vector, so the page list must not be altered while the dialogue runs.
    m_currentDetail = &m_listDialogueDetail[static_cast<std::size_t>(counter)];
    // Raised before the actions run: after the first Start m_startIndex is 1, the value CreateUnit
    // compares with CreateAt.
    ++counter;
    for (const AdMapDialogueUnitAction& action : m_currentDetail->DialogueUnitActionList) {
        BattleUnitObject* unit = GetUnitById(action.UnitId);
        if (action.Trigger != trigger)
            continue;
        switch (static_cast<AdMapDialogueUnitActionType>(action.Action)) {
        case AdMapDialogueUnitActionType::Move:
            if (unit) {
                // Only movement is released; the AttackDisabled status from the freeze is not
                // touched here.
                unit->setStatus(Status::MoveDisabled, -1);
                unit->m_nFaceByForced = 0;
                unit->m_v3MovePositionByForced = action.Position;
            }
            break;
        case AdMapDialogueUnitActionType::Show:
            break;
        case AdMapDialogueUnitActionType::Die:
            if (unit) {
                BattleViews::Dialogue().HideUnit(*unit, action.ShowAnimation);
                unit->killSelf();
            } else {
                EngineTools::Log("unit is null");
            }
            break;
        case AdMapDialogueUnitActionType::Change:
            // Change works only on the current hero of a player. Another unit is logged and left
            // as it is, and an id without a unit is passed over silently.
            if (unit && unit->m_player && unit->m_player->m_hero.get() == unit) {
                // Holds the old hero through the swap, so the comparison below still has a living
                // object to match.
                const std::shared_ptr<BattleUnitObject> old = unit->m_player->m_hero;
                const std::shared_ptr<UnitHero> hero = unit->m_player->SetHeroUnitId(action.ChangeId);
                // Rebinds the entries, so later actions and speech bubbles that use the same
                // dialogue-unit id reach the new hero.
                for (AdMapDialogueUnit& entry : m_listDialogueUnit)
                    if (entry.Unit == old)
                        entry.Unit = hero;
            } else if (unit) {
                EngineTools::LogError("AdMapDialogue: dialogue " + std::to_string(DialogueId) + " changes unit " +
                                      std::to_string(action.UnitId) + ", which is no hero; nothing changes");
            }
            break;
        case AdMapDialogueUnitActionType::CameraMove:
            // Nothing moves here: the delay and target are only stored in GameData, converted to
            // float because they are view values.
            GameData::g_fCameraMoveDelay = action.Delay;
            GameData::g_v3CameraMoveTo = {static_cast<float>(action.Position.x), static_cast<float>(action.Position.y),
                                          static_cast<float>(action.Position.z)};
            break;
        default:
            break;
        }
    }
    // Comes after the actions, so a bubble on a hero just changed attaches to the new unit.
    ShowSpeechBuble();
}

// Places the units due at the present page count. Entries are not checked for a unit made before,
// so call it once per count: at 0 for the battle start, then after each Start action.
void AdMapDialogue::CreateUnit()
{
    TroopManager* tm = GameData::g_troopManager;
    if (!tm)
        return;
    for (std::size_t i = 0; i < m_listDialogueUnit.size(); ++i) {
        // Indexed: a made unit may not move the entries, but stay safe if it does.
        AdMapDialogueUnit& entry = m_listDialogueUnit[i];
        // Entries with UnitId 0, among them the hero entries, only name units that already exist.
        if (entry.UnitId == 0 || entry.CreateAt != m_startIndex)
            continue;
        Player* owner = entry.PlayerId == 0 ? LocalPlayer(*tm) : tm->getPlayer(entry.PlayerId);
        if (!owner) {
            EngineTools::LogError("player " + std::to_string(entry.PlayerId) + " is null");
            continue;
        }
        UnitCreateParams ucp(entry.UnitId, CardType::Soldier);
        // The table's Y is the ground's second axis, so it goes into z and the height stays zero.
        ucp.position = {entry.X, LockStep::Fix64::Zero, entry.Y};
        if (m_startIndex == 0)
            ucp.ShowSpawn = false;
        std::shared_ptr<const CardLevel> level;
        // Level 0 or below means no level effect. A level that cannot be found is logged, and the
        // unit is still made without one.
        if (entry.Level > 0) {
            if (const std::shared_ptr<const CardBase> card = CardManager::Instance().getCardById(entry.UnitId))
                level = card->getLevelEffect(entry.Level);
            if (!level)
                EngineTools::LogError("AdMapDialogue: unit " + std::to_string(entry.UnitId) + " of dialogue " +
                                      std::to_string(DialogueId) + " has no card level " + std::to_string(entry.Level) +
                                      "; made without level effect");
        }
        const auto made = owner->createUnit(ucp, 1, level ? level->m_levelEffect : nullptr, level, 0);
        // The entry then stays unbound, and GetUnitById returns null for its id.
        if (made.empty())
            continue;
        AdMapDialogueUnit& again = m_listDialogueUnit[i];
        again.Unit = made.front();
        again.Unit->m_nFaceByForced = again.Face;
        BattleViews::Dialogue().HideSliderCanvas(*again.Unit);
        // The page may name the unit just made; the bubble was hidden while that unit did not
        // exist, so it is asked for again.
        ShowSpeechBuble();
    }
}

void AdMapDialogue::UpdateDialogueUintId()
{
    std::int32_t counter = 1;
    std::vector<std::shared_ptr<BattleUnitObject>> heroes;
    for (Player* p : GameData::g_troopManager->getAllPlayer())
        for (const auto& unit : p->m_listUnits)
            if (unit->m_type == CardType::Hero)
                heroes.push_back(unit);
    for (auto& hero : heroes) {
        AdMapDialogueUnit entry(1000 + counter++);
        // UnitId stays 0 in these entries, which keeps CreateUnit from making a second hero.
        entry.Unit = std::move(hero);
        m_listDialogueUnit.push_back(std::move(entry));
    }
}

// The first bound entry with the id wins, so a table entry numbered 1001 would hide the first
// hero. The entry keeps ownership of the result, and a killed unit is still returned.
BattleUnitObject* AdMapDialogue::GetUnitById(std::int32_t id) const
{
    for (const AdMapDialogueUnit& entry : m_listDialogueUnit)
        if (entry.Id == id && entry.Unit)
            return entry.Unit.get();
    return nullptr;
}

void AdMapDialogue::ShowSpeechBuble()
{
    if (!m_currentDetail)
        return;
    BattleUnitObject* unit = GetUnitById(m_currentDetail->SpeechBubble);
    if (!unit) {
        BattleViews::Dialogue().HideSpeechBubble();
        return;
    }
    // One step above the units at the same depth.
    const float z = static_cast<float>(unit->m_fixv3LogicPosition.z);
    // A smaller z gives a higher order. At z 2.5 the result is -250 + 1771 = 1521, at z 1 it is
    // 1671. The cast drops the fraction towards zero.
    const auto order = static_cast<std::int32_t>(z * -100.0F) + 1770 + 1;
    BattleViews::Dialogue().ShowSpeechBubble(*unit, order);
}

} // namespace HotFix_Common
