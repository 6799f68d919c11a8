#pragma once
// A challenge picked on a hot-fix screen: how it is entered and the mode of
// the battle it leads to. Plain data.

#include "packet/Fwd.h"

#include <cstdint>

enum class ChallengeType : std::int32_t { Room = 1, QuickStart = 2 };

class ChallengeInfo {
public:
    ChallengeInfo(ChallengeType type, Packet::RoomType roomType) : type(type), roomType(roomType) {}

    ChallengeType type;
    Packet::RoomType roomType;
};
