#pragma once
// A timeline of tweens and callbacks run as one tween. Appending places an
// item at the current end of the timeline; inserting places it at a given
// time, leaving the end where the longest item ends. A sequence runs its
// timeline linearly (its ease is unused) and loops by restarting only.
// Items are shown in the order they were added; a callback runs once per
// pass, when the timeline reaches its time.

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Sequence final : public Tween {
public:
    Sequence();

    // The tween leaves the manager and runs inside this sequence. Throws
    // std::invalid_argument for a null, endless, started, ended or already
    // placed tween, or this sequence itself.
    Sequence& append(std::shared_ptr<Tween> tween);
    Sequence& insert(float atTime, std::shared_ptr<Tween> tween);
    // The same for a tween made by the Tweens makers, as their chained settings return it.
    Sequence& append(Tween& tween) { return append(tween.shared_from_this()); }
    Sequence& insert(float atTime, Tween& tween) { return insert(atTime, tween.shared_from_this()); }
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float atTime, std::function<void()> callback);

    [[nodiscard]] std::size_t itemCount() const noexcept { return m_items.size(); }
    [[nodiscard]] bool hasTarget(const void* target) const noexcept override;

private:
    struct Item {
        double at = 0.0;
        std::shared_ptr<Tween> tween; // null for a callback
        std::function<void()> callback;
        bool done = false; // this pass
    };

    void place(double at, std::shared_ptr<Tween> tween);
    void goTo(int loop, double time) override;
    void finishPass();

    std::vector<Item> m_items;
    int m_loop = 0;
};

} // namespace Engine
