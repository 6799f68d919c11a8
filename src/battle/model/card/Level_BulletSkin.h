#pragma once
// One level bullet skin, from the text [catalog, object]: the fields a card
// level changes in a skill's bullet skin. An unset field takes the value of
// the level below (Concat) or of the skill's own skin.

#include "battle/detail/SharedPiece.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class Level_BulletSkin {
public:
    // Empty text: every field unset. Malformed text throws TableCellError.
    explicit Level_BulletSkin(std::string_view text);

    // Fills the unset fields from `bullet` (nothing for none).
    void Concat(const Level_BulletSkin* bullet);

    std::int32_t m_catalog = 0;
    std::int32_t m_type = 0; // BulletType; 3 SPLIT when "split" is given
    // The names and lists are shared with the skins a level changes.
    detail::SharedPiece<std::string> m_skin;
    detail::SharedPiece<std::vector<std::int32_t>> m_split;             // degrees, one line bullet per angle
    detail::SharedPiece<std::vector<std::int32_t>> m_hitSplit;          // degrees of the bullets split off on hit
    LockStep::Fix64 m_hitSplitHurt = LockStep::Fix64::NegativeInfinity; // negative infinity: unset
    std::int32_t m_hitSplitType = 0;                                    // BulletSplitType: 1 Angle, 2 Nearest
};

} // namespace HotFix_Common
