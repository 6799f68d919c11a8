#pragma once
// The contact history of one unit for separation: per neighbour met, the
// logic frames on which this unit was pushed next to it. A unit pushed next to
// the same neighbour on more than 10 of the last 21 frames pushes that
// neighbour away instead of yielding again. Owned by its unit; main thread.

#include "battle/detail/BlockPool.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;

class CollisionState {
public:
    static constexpr std::int32_t FrameCount = 20; // the window is frame - 20 to frame
    struct CollisionData {
        BattleUnitObject* Unit = nullptr;
        // The contact frames, ascending (logic frames, one contact per pair
        // and frame), from m_first on: at most the window's 21 and the frame
        // added before the old ones go. The old ones leave from the front,
        // and the rest move back only when the room's end is reached. When
        // more come (only several a frame), the oldest give way; the count
        // past 10 answers the same.
        [[nodiscard]] std::span<const std::int32_t> Frames() const noexcept
        {
            return {m_frames.data() + m_first, static_cast<std::size_t>(m_count)};
        }
        void Add(std::int32_t frame) noexcept;
        // Drops every frame before frame - FrameCount.
        void RemoveFrame(std::int32_t frame) noexcept;
        void Restart(std::int32_t frame) noexcept
        {
            m_frames[0] = frame;
            m_first = 0;
            m_count = 1;
        }

    private:
        std::array<std::int32_t, FrameCount + 2> m_frames{};
        std::int32_t m_first = 0;
        std::int32_t m_count = 0;
    };

    // False for a building or crystal (nothing recorded) and for a first
    // contact; otherwise records the frame and tells whether more than 10
    // contacts remain in the window.
    bool AddCollision(BattleUnitObject* collision, std::int32_t frame);

    // In the order first met; an entry whose contacts have all left the
    // window goes to the next new neighbour.
    detail::PoolList<CollisionData> m_list;
};

} // namespace HotFix_Common
