#pragma once
// The battle map of the current mode, in the least form the lockstep loop and
// the battle network manager need: the start-wait flag, the catalog, and the
// rules hook that closes every logic frame. The map classes of every mode
// derive from it and replace this form.

#include "battle/modes/MapCatalog.h"

namespace HotFix_Common {

class MapObject {
public:
    virtual ~MapObject() = default;

    // The mode's rules, once at the end of every simulated logic frame.
    virtual void OnLogic() {}

    // Frames 1 to GameData::g_uGameStartFrame run no simulation on this map.
    bool IsGameStartNeedWait = false;
    MapCatalog Catalog = MapCatalog::None;
};

} // namespace HotFix_Common
