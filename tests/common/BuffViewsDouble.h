#pragma once
// sim-float: buff views are made with a view scale
// Test doubles of the buff views: a view that counts how often it was told to
// advance, and a maker of such views that remembers the skin name and scale
// of each (installed in a view set: InstalledViews).

#include "InstalledViews.h"

#include "battle/model/skill/HitSkin.h"
#include "battle/view/BuffView.h"

#include <memory>
#include <string>
#include <vector>

namespace SkillTest {

class CountingBuffView : public HotFix_Common::BuffView {
public:
    void UpdateView() override { ++updates; }
    int updates = 0;
};

class RecordingBuffViews : public HotFix_Common::BuffViews {
public:
    struct Made {
        std::string skin;
        float scale;
    };

    RecordingBuffViews() = default;
    RecordingBuffViews(const RecordingBuffViews&) = delete;
    RecordingBuffViews& operator=(const RecordingBuffViews&) = delete;

    HotFix_Common::BuffView* CreateBuffView(HotFix_Common::Buff&, const HotFix_Common::HitSkin& skin,
                                            HotFix_Common::BattleUnitObject&, float scale) override
    {
        made.push_back({skin.Skin().value_or(""), scale});
        views.push_back(std::make_unique<CountingBuffView>());
        return views.back().get();
    }

    std::vector<Made> made;
    std::vector<std::unique_ptr<CountingBuffView>> views;
};

} // namespace SkillTest
