#pragma once
// The contact history of one unit for separation: per neighbour met, the
// logic frames on which this unit was pushed next to it. A unit pushed next to
// the same neighbour on more than 10 of the last 21 frames pushes that
// neighbour away instead of yielding again. Owned by its unit; main thread.

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;

class CollisionState {
public:
    struct CollisionData {
        BattleUnitObject* Unit = nullptr;
        std::vector<std::int32_t> Frames; // ascending
        // Drops every frame before frame - FrameCount.
        void RemoveFrame(std::int32_t frame);
    };
    static constexpr std::int32_t FrameCount = 20; // the window is frame - 20 to frame

    // False for a building or crystal (nothing recorded) and for a first
    // contact; otherwise records the frame and tells whether more than 10
    // contacts remain in the window.
    bool AddCollision(BattleUnitObject* collision, std::int32_t frame);

    // In the order first met; an entry whose contacts have all left the
    // window goes to the next new neighbour.
    std::vector<CollisionData> m_list;
};

} // namespace HotFix_Common
