#pragma once
// The device's internet reachability, which the battle network manager asks
// before it reopens a silent battle socket. An interface so that tests can say
// what the device reports.

namespace HotFix_Common {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    [[nodiscard]] virtual NetworkReachability internetReachability() const = 0;
};

} // namespace HotFix_Common
