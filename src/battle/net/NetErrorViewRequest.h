#pragma once
// The request to show the network-error view and to dismiss it. Show loads the
// view's scene once per request; the hot-fix view closes itself once bIsOn is
// cleared, which it may also do itself. Show and Hide are serialised by _lock.

#include <atomic>
#include <mutex>

namespace HotFix_Common {

class NetErrorViewRequest {
public:
    NetErrorViewRequest() = delete;

    // Unless already requested or the view's mediator is registered: sets bIsOn
    // and loads "BattleNetworkErrorScene" additively.
    static void Show();
    static void Hide();

    static inline std::atomic<bool> bIsOn{false};

private:
    static inline std::mutex _lock;
};

} // namespace HotFix_Common
