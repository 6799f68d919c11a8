#pragma once
// Adventure catalog 2: a plain adventure battle with its own asset names;
// every rule is the base map's.

#include "battle/modes/maps/MapObject.h"

namespace HotFix_Common {

class MapAdventureEnergyFastRecovery : public MapObject {
public:
    explicit MapAdventureEnergyFastRecovery(const MapInfo& info, UDPManager* net = nullptr);
};

} // namespace HotFix_Common
