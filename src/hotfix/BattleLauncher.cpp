/*
 * Keeps the fixed list of mode names and the process-wide weak reference to the launcher, which
 * Install replaces and Installed reads.
 */
#include "hotfix/BattleLauncher.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 6> kModes = {"1v1", "2v2", "3v3", "3v3-treasure", "td", "tutorial"};

// The one launcher of the process; weak, its owner decides its life.
std::weak_ptr<BattleLauncher>& installed()
{
    static std::weak_ptr<BattleLauncher> launcher;
    return launcher;
}

} // namespace

std::span<const std::string_view> BattleLauncher::Modes() noexcept { return kModes; }

// The match is exact and case-sensitive; kAdventure is not in the list, so it gives false.
bool BattleLauncher::IsMode(std::string_view name) noexcept
{
    return std::find(kModes.begin(), kModes.end(), name) != kModes.end();
}

void BattleLauncher::Install(std::weak_ptr<BattleLauncher> launcher) { installed() = std::move(launcher); }

// Null once the owner has released the launcher.
std::shared_ptr<BattleLauncher> BattleLauncher::Installed() { return installed().lock(); }
