/*
 * Turns a player's start data into a player of the right kind inside a troop. CheckStartData tests
 * the packet against the card and unit tables and returns the first error as text. The create
 * function runs that check before it makes anything, picks the class, hands the player to the
 * troop and initialises it there. Bad data or a failing init leaves by exception.
 */
#include "battle/modes/PlayerFactory.h"

#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/net/UDPManager.h"

#include <stdexcept>

namespace HotFix_Common {

namespace {

std::string Who(const Packet::PlayerPacket& p) { return "start data of player " + std::to_string(p.playerid()); }

std::optional<std::string> CheckUnit(const Packet::PlayerPacket& p, std::int32_t unitId, const std::string& what)
{
    if (!UnitManager::Instance().getUnitBaseById(unitId))
        return Who(p) + ": " + what + ": unit id " + std::to_string(unitId) + " is not in the unit table";
    return std::nullopt;
}

} // namespace

std::optional<std::string> PlayerFactory::CheckStartData(const Packet::PlayerPacket& p)
{
    try {
        // Built only to see whether the effects parse; the object is dropped at once and a throw
        // becomes the error text.
        CardLevelEffect effects(p.unit_effects());
    } catch (const std::exception& e) {
        return Who(p) + ": unit_effects: " + e.what();
    }
    const auto race = static_cast<RaceType>(p.race());
    // Boss unit id 0 together with race None skips the hero checks altogether.
    if (!(p.bossunitid() == 0 && race == RaceType::None)) {
        std::int32_t hero = p.bossunitid();
        // An id of 0 or below falls back on the race: 0 with Orc gives 3002, with Demon 3003, with
        // any other race 3001.
        if (hero <= 0)
            hero = race == RaceType::Orc ? 3002 : (race == RaceType::Demon ? 3003 : 3001);
        const auto row = UnitManager::Instance().getUnitBaseById(hero);
        if (!row)
            return Who(p) + ": hero: unit id " + std::to_string(hero) + " is not in the unit table";
        if (row->m_unitType != CardType::Soldier && row->m_unitType != CardType::Hero)
            return Who(p) + ": hero: unit id " + std::to_string(hero) + " is no soldier or hero";
    }
    for (int i = 0; i < p.cards_size(); ++i) {
        const std::int32_t id = p.cards(i).cardid();
        const std::string what = "deck card " + std::to_string(i);
        if (!CardManager::Instance().getCardById(id))
            return Who(p) + ": " + what + ": card id " + std::to_string(id) + " is not in the card table";
        // A deck card's id must be found in both tables, as a card and as a unit.
        if (auto error = CheckUnit(p, id, what))
            return error;
    }
    return std::nullopt;
}

Player* PlayerFactory::create(const Packet::PlayerPacket* playerPacket, Troop& troop, std::int32_t index,
                              UDPManager* manager)
{
    // No packet means the crystal's player, which has no start data to check.
    if (!playerPacket) {
        Player* player = troop.addPlayer(std::make_unique<PlayerCrystal>(index));
        player->init(nullptr);
        return player;
    }
    const Packet::PlayerPacket& p = *playerPacket;
    if (std::optional<std::string> error = CheckStartData(p))
        throw std::runtime_error(*error);
    UDPManager& net = manager ? *manager : UDPManager::Instance();
    std::unique_ptr<Player> made;
    // The computer flag is tested first, so a packet with aiopen 1 gives a PlayerAI even when its
    // id is the local player's.
    if (p.aiopen() == 1)
        made = std::make_unique<PlayerAI>(p.playerid(), index, p);
    else if (p.playerid() == net.PlayerId())
        made = std::make_unique<PlayerLocal>(p.playerid(), index, &net);
    else
        made = std::make_unique<Player>(p.playerid(), index);
    // The troop owns the player from here on and init runs on a player already in it, hence the
    // removal when init throws.
    Player* player = troop.addPlayer(std::move(made));
    try {
        player->init(playerPacket);
    } catch (...) {
        // Undo the half-built player before the error leaves the set-up.
        troop.removePlayer(*player);
        throw;
    }
    return player;
}

} // namespace HotFix_Common
