/*
 * Limits repeated log lines to one per kind and keeps a count for a closing summary. Error and
 * Warning both go through Met, which looks the kind up in one shared list and says whether it is
 * new; only then is the line written. EndBattle turns the counts into summary lines and empties
 * the list, so the next battle starts afresh.
 */
#include "battle/detail/LogOnce.h"

#include "services/util/EngineTools.h"

#include <algorithm>
#include <limits>

namespace HotFix_Common::detail {

std::vector<LogOnce::Kind> LogOnce::s_kinds;

bool LogOnce::Met(std::string_view kind, bool error)
{
    // Only the name is compared, so a kind met first as a warning keeps that level in the summary
    // even if later met as an error.
    const auto it = std::find_if(s_kinds.begin(), s_kinds.end(), [&](const Kind& k) { return k.name == kind; });
    if (it == s_kinds.end()) {
        s_kinds.push_back(Kind{std::string(kind), 1, error});
        return true;
    }
    // Stops at the 32-bit maximum, since one more step would overflow a signed integer.
    if (it->count < std::numeric_limits<std::int32_t>::max())
        ++it->count;
    return false;
}

bool LogOnce::Error(std::string_view kind, std::string_view line)
{
    if (!Met(kind, true))
        return false;
    EngineTools::LogError(line);
    return true;
}

bool LogOnce::Warning(std::string_view kind, std::string_view line)
{
    if (!Met(kind, false))
        return false;
    EngineTools::LogWarning(line);
    return true;
}

std::int32_t LogOnce::Count(std::string_view kind) noexcept
{
    for (const Kind& k : s_kinds)
        if (k.name == kind)
            return k.count;
    return 0;
}

void LogOnce::EndBattle()
{
    // The list is emptied before anything is written, so a kind met during the writing starts a
    // new list and leaves this loop undisturbed.
    std::vector<Kind> kinds;
    kinds.swap(s_kinds);
    for (const Kind& k : kinds) {
        if (k.count < 2)
            continue;
        const std::string line = k.name + ": " + std::to_string(k.count) + " times in this battle";
        if (k.error)
            EngineTools::LogError(line);
        else
            EngineTools::LogWarning(line);
    }
}

} // namespace HotFix_Common::detail
