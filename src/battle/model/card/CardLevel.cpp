/*
 * Builds one card level on top of the one before it, so a level already holds everything below it
 * and readers need not walk down the chain.
 */
#include "battle/model/card/CardLevel.h"

namespace HotFix_Common {

CardLevel::CardLevel(const CardLevel* prevLevel, std::int32_t level, std::string_view effectText,
                     std::string_view bulletSkinText, std::int32_t cardId)
    : m_level(level), m_card_id(cardId)
{
    CardLevelEffect own(effectText);
    auto skins = std::make_shared<CardLevelBulletSkin>(bulletSkinText);
    if (prevLevel) {
        // Depth 1 joins the nested make-unit effects too.
        m_levelEffect = CardLevelEffect::Concat(&own, prevLevel->m_levelEffect.get(), 1);
        skins->Concat(prevLevel->m_levelBulletSkin.get());
    } else {
        m_levelEffect = std::make_shared<CardLevelEffect>(std::move(own));
    }
    m_levelBulletSkin = std::move(skins);
}

} // namespace HotFix_Common
