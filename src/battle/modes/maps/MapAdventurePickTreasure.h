#pragma once
// Adventure catalog 4, treasure hunt: treasures at fixed markers
// ("TreasureList" children with TreasureOptions) respawn after being picked;
// the computer players hunt them with their own treasure state. No victory
// condition is tested; the battle ends by the base hero-death rule.

#include "battle/modes/maps/MapObject.h"

namespace HotFix_Common {

class MapAdventurePickTreasure : public MapObject {
public:
    static constexpr std::int32_t kCardLimitTreasureId = 4002;
    static constexpr std::int32_t kCardLimit = 5;

    explicit MapAdventurePickTreasure(const MapInfo& info, UDPManager* net = nullptr);

    void OnBattleInit() override;
    void OnLogic() override;
    [[nodiscard]] AIStateBuilderLists CreateAIStateManager(const PlayerAI& ai) override;
    void OnPickTreasure(BattleUnitObject* treasure, Player& player) override;
    void OnBattleInited() override;
    [[nodiscard]] bool IsHeroEnableStrength() override { return false; }
    [[nodiscard]] PickCheckResult CanPickupTreasure(UnitTreasure& treasure, Player& player) override;

    // The treasure slot a computer player's hero goes for, claimed for it;
    // none. Sorts the slot list by distance to the hero (stable: equal
    // distances keep their previous order on every client).
    [[nodiscard]] MapTreasure* GetNearestTreasure(Player& player);
};

} // namespace HotFix_Common
