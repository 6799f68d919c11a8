/*
 * Sorts a level's bullet skin entries into one slot per skill and fills what they leave open from
 * the level below.
 */
#include "battle/model/card/CardLevelBulletSkin.h"

#include "battle/detail/TableCells.h"

namespace HotFix_Common {

CardLevelBulletSkin::CardLevelBulletSkin(std::string_view bulletSkin)
{
    if (bulletSkin.empty() || bulletSkin == "null")
        return;
    using detail::TableCells;
    const nlohmann::json entries =
        TableCells::parseArray(TableCells::parse(bulletSkin, "level bullet skins"), "level bullet skins");
    for (const nlohmann::json& entry : entries) {
        // Goes back to text because Level_BulletSkin parses its own entry.
        auto skin = std::make_shared<Level_BulletSkin>(TableCells::text(entry));
        if (skin->m_catalog == 1)
            m_normalSkillBulletSkin = std::move(skin);
        else if (skin->m_catalog == 2)
            m_mainSkillBulletSkin = std::move(skin);
    }
}

void CardLevelBulletSkin::Concat(const CardLevelBulletSkin* preLevel)
{
    if (!preLevel)
        return;
    // A skin of this level is completed field by field. A missing one becomes a copy, so
    // completing it later cannot alter the lower level's object.
    const auto complete = [](std::shared_ptr<Level_BulletSkin>& mine, const std::shared_ptr<Level_BulletSkin>& below) {
        if (mine)
            mine->Concat(below.get());
        else if (below)
            mine = std::make_shared<Level_BulletSkin>(*below);
    };
    complete(m_normalSkillBulletSkin, preLevel->m_normalSkillBulletSkin);
    complete(m_mainSkillBulletSkin, preLevel->m_mainSkillBulletSkin);
}

} // namespace HotFix_Common
