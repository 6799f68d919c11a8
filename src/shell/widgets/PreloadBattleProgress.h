#pragma once
// The download bar of the battle preload, on a scroll bar: every rendered
// frame its size is the battle bytes fetched so far (the finished bundles'
// and the running request's) over the preload's total, taken when first
// updated. When the preload is done, or its total is 0, the bar is hidden
// at size 1.

#include "engine/Component.h"

#include <cstdint>

namespace Engine {
class Scrollbar;
}

class PreloadBattleProgress final : public Engine::Component {
public:
    // The bar's size for `downloaded` of `total` bytes (1 for a total of 0).
    [[nodiscard]] static float SizeFor(std::int64_t downloaded, std::int64_t total) noexcept;

    Engine::Scrollbar* sbPreloadBattleProgress = nullptr;
    std::int64_t lTotalBytes = 0;

protected:
    void start() override;
    void update() override;
};
