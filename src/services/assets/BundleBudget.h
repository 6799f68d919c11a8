#pragma once
// The bytes that bundle opens hold while they run, across all threads: the
// bytes of a file read into memory and the entries unpacked from it. Up to
// eight pool threads and the main thread open bundles at once; without a
// common bound each could hold a whole bundle's worth.
//
// An open reserves its whole share (the file's size, the sizes its entries
// declare) before it holds any of it, and keeps the share until it ends. So an
// open only ever waits while it holds nothing, no two opens wait on each
// other, and the shares together never pass the bound. An open whose share
// alone would pass the bound is refused, not started. A bundle handed out is
// no longer counted.

#include <cstdint>

namespace ServicesDetail {

class BundleBudget {
public:
    // The bound (AssetBundle::kMaxBytesInFlight unless a test lowers it);
    // returns the previous one. Opens waiting are looked at again.
    static std::uint64_t setLimit(std::uint64_t bytes) noexcept;

    // One open's part in the budget. The first scope of a thread to reserve
    // holds the open's share; scopes opened inside it on the same thread
    // draw on what it left for them (a fetch reads a file and then unpacks it
    // as one open).
    class Scope {
    public:
        Scope() = default;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // Without a share on this thread: reserves `bytes` + `forInner` as the
        // open's share, first waiting until they fit under the bound beside
        // the other shares (opens are served in the order they ask);
        // `forInner` is left for later reservations on this thread. With a
        // share: draws `bytes` from what it left, without waiting. False, with
        // nothing reserved, when the bytes cannot be had: more than the bound
        // on their own, or more than the share left.
        [[nodiscard]] bool reserve(std::uint64_t bytes, std::uint64_t forInner = 0);

    private:
        bool m_holdsShare = false;
        std::uint64_t m_share = 0; // reserved in the budget
        std::uint64_t m_drawn = 0; // drawn from a share's remainder
    };

    // The most that shares held at once since the last reset (tests).
    [[nodiscard]] static std::uint64_t peak() noexcept;
    static void resetPeak() noexcept;
};

} // namespace ServicesDetail
