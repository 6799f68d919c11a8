/*
 * Keeps every text it has been given in a set that lasts as long as the program, and a mutex lets
 * one caller win each text.
 */
#include "scene/detail/SceneLog.h"

#include "services/util/EngineTools.h"

#include <mutex>
#include <set>

namespace HotFix_Common {

bool LogErrorOnce(const std::string& text)
{
    static std::mutex lock;
    static std::set<std::string> logged;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!logged.insert(text).second)
            return false;
    }
    // Written after the lock is released.
    EngineTools::LogError(text);
    return true;
}

} // namespace HotFix_Common
