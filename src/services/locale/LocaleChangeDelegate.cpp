/*
 * Keeps callbacks in registration order under handles that count up and are not reused after
 * removal. invoke walks a copy of the list but checks the live one before each call.
 */
#include "services/locale/LocaleChangeDelegate.h"

#include <algorithm>

LocaleChangeDelegate::Handle LocaleChangeDelegate::add(Callback callback)
{
    const Handle handle = m_next++;
    m_callbacks.emplace_back(handle, std::make_shared<Callback>(std::move(callback)));
    return handle;
}

bool LocaleChangeDelegate::remove(Handle handle)
{
    auto it =
        std::find_if(m_callbacks.begin(), m_callbacks.end(), [handle](const auto& e) { return e.first == handle; });
    if (it == m_callbacks.end())
        return false;
    m_callbacks.erase(it);
    return true;
}

bool LocaleChangeDelegate::contains(Handle handle) const noexcept
{
    return std::any_of(m_callbacks.begin(), m_callbacks.end(), [handle](const auto& e) { return e.first == handle; });
}

void LocaleChangeDelegate::invoke()
{
    // Callbacks may add or remove entries, which would invalidate iterators into m_callbacks.
    const auto round = m_callbacks; // copies of the shared callbacks, not of the functions
    for (const auto& [handle, callback] : round)
        if (contains(handle) && *callback)
            (*callback)();
}
