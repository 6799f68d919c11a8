/*
 * Walks the host's interface list and reports a local area network as soon as one entry is up,
 * running and not loopback; a failed query counts as not reachable, which keeps UDPReconnect from
 * reopening the socket.
 */
#include "battle/net/SystemNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace HotFix_Common {

NetworkReachability SystemNetworkReachability::internetReachability() const
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* it = list; it != nullptr && !up; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace HotFix_Common
