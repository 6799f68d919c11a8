#pragma once
// A battle result for the hot-fix result screens: one row per player.
// Plain data; main thread.

#include "shell/data/PlayerInfo.h"

#include <vector>

class GameResult {
public:
    std::vector<PlayerInfo> Scores;
};
