#pragma once
// The bytes that bundle opens hold while they run, across all threads: the
// bytes of a file read so far and the entries unpacked so far. Up to eight
// pool threads open bundles at once; without a common bound each could hold
// a whole bundle's worth. A bundle handed out is no longer counted.

#include <atomic>
#include <cstdint>

namespace ServicesDetail {

class BundleBudget {
public:
    // The bound (AssetBundle::kMaxBytesInFlight unless a test lowers it).
    static std::atomic<std::uint64_t> limit;

    // One open. The outermost scope of a thread joins the budget; scopes
    // opened inside it on the same thread share its place (a fetch that reads
    // a file and then unpacks it is one open). What a scope took is given
    // back when it ends.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // Counts `bytes`, first waiting until they fit under the bound; the
        // oldest open never waits, so one open always goes on and no two
        // wait on each other.
        void take(std::uint64_t bytes);
        void give(std::uint64_t bytes) noexcept;

    private:
        std::uint64_t m_held = 0;
        bool m_outer = false;
    };

    // The most held at once since the last reset (tests).
    [[nodiscard]] static std::uint64_t peak() noexcept;
    static void resetPeak() noexcept;
};

} // namespace ServicesDetail
