#pragma once
// The bullet skins a card level gives its unit's two attack skills: the
// entry of catalog 1 (normal attack) and of catalog 2 (main skill).

#include "battle/model/card/Level_BulletSkin.h"

#include <memory>
#include <string_view>

namespace HotFix_Common {

class CardLevelBulletSkin {
public:
    CardLevelBulletSkin() = default;
    // A JSON array of [catalog, object] entries; other catalogs are dropped,
    // a later entry of a catalog replaces an earlier one. Empty text: none.
    explicit CardLevelBulletSkin(std::string_view bulletSkin);

    // Completes this level's skins from the level below.
    void Concat(const CardLevelBulletSkin* preLevel);

    std::shared_ptr<Level_BulletSkin> m_normalSkillBulletSkin;
    std::shared_ptr<Level_BulletSkin> m_mainSkillBulletSkin;
};

} // namespace HotFix_Common
