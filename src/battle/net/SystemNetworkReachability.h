#pragma once
// Reachability as this desktop reports it: a local area network whenever some
// interface other than loopback is up, otherwise none. There is no carrier data
// network on a desktop.

#include "battle/net/NetworkReachability.h"

namespace HotFix_Common {

class SystemNetworkReachability final : public INetworkReachability {
public:
    [[nodiscard]] NetworkReachability internetReachability() const override;
};

} // namespace HotFix_Common
