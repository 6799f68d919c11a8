#pragma once
// The battle protocol's state mirrored for the inspector (and the protocol
// panel), refreshed every rendered frame from the battle's network manager
// and the battle globals. Main thread.

#include <cstdint>
#include <string>

namespace HotFix_Common {

class UDPManager;

class BattleDebugMessage {
public:
    // From `net` (none: the fields of a battle without one) and GameData.
    void Refresh(const UDPManager* net);
    // One line per field, "name: value".
    [[nodiscard]] std::string Text() const;

    std::int32_t UdpCurrentFrame = -1; // the start packet's currentFrame; -1 without a start packet
    std::int32_t GameLogicFrame = 0;
    bool GameEnd = false;
    std::int32_t UdpStep = 0;
    std::string UdpGameResult; // the result packet's text; kept while there is none
    bool UdpShowResultWindow = false;
    float UdpReconnectTime = 0.0F;
};

} // namespace HotFix_Common
