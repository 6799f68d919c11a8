#pragma once
// A view set installed for a scope: the test's doubles are the battle's views
// until it goes, then every view is the null one again. Made after the
// battle's reset (ResetBattle clears the view set) and after the doubles it
// names, so that it goes before them.

#include "battle/view/BattleViews.h"

namespace TestCommon {

class InstalledViews {
public:
    explicit InstalledViews(const HotFix_Common::BattleViewSet& set) noexcept
    {
        HotFix_Common::BattleViews::Install(set);
    }
    ~InstalledViews() { HotFix_Common::BattleViews::Clear(); }
    InstalledViews(const InstalledViews&) = delete;
    InstalledViews& operator=(const InstalledViews&) = delete;
};

} // namespace TestCommon
