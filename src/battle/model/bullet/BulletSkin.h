#pragma once
// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
// The look of a skill-target node's bullets, from the node row's bullet-skin
// cell: the view's name and offset, the split angles of a fanned shot and the
// split on landing. The row owns one read-only copy; a node instance whose
// unit's card level changes it takes its own copy (Combine), which shares the
// names and lists of the row and the level instead of copying them. The offset
// is a view value (floats of the table); the rest is read by the bullets.

#include "battle/detail/SharedPiece.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class Level_BulletSkin;

class BulletSkin {
public:
    enum class BulletType : std::int32_t { None = 0, SINGLE = 1, LINE = 2, SPLIT = 3 };
    enum class BulletSplitType : std::int32_t { None = 0, Angle = 1, Nearest = 2 };

    struct Offset {
        float x = 0.0f;
        float y = 0.0f;
    };

    BulletSkin() = default;
    // An empty text keeps every default. Otherwise a JSON object: "skin"
    // (required), "png", "hit", "offset" [x, y] (divided by the distance
    // ratio), "split" (sets the type SPLIT), "hit_split" with "hit_split_hurt"
    // (a percentage) and "hit_split_type". Throws TableCellError for a malformed
    // object.
    explicit BulletSkin(std::string_view text);

    // Replaces each field that the level skin sets; nothing for none.
    void Combine(const Level_BulletSkin* level);
    [[nodiscard]] bool IsNull() const noexcept { return !m_skin || m_skin.get()->empty(); }

    [[nodiscard]] BulletType Type() const noexcept { return m_type; }
    [[nodiscard]] const std::optional<std::string>& Skin() const noexcept { return m_skin.get(); }
    [[nodiscard]] bool Png() const noexcept { return m_bPng; }
    [[nodiscard]] const std::optional<std::string>& Hit() const noexcept { return m_hit.get(); }
    [[nodiscard]] Offset GetOffset() const noexcept { return m_offset; }
    [[nodiscard]] const std::optional<std::vector<std::int32_t>>& Split() const noexcept { return m_split.get(); }
    [[nodiscard]] const std::optional<std::vector<std::int32_t>>& HitSplit() const noexcept { return m_hitSplit.get(); }
    // The hit-split angles as a shared handle: they stay as they are while it
    // is held, whatever becomes of this skin (a split restarts bullets of its
    // node), and holding them copies nothing.
    [[nodiscard]] detail::SharedPiece<std::vector<std::int32_t>> HitSplitAngles() const noexcept { return m_hitSplit; }
    [[nodiscard]] LockStep::Fix64 HitSplitHurt() const noexcept { return m_hitSplitHurt; }
    [[nodiscard]] BulletSplitType HitSplitType() const noexcept { return m_hitSplitType; }
    // For logs: "bullet[type: SPLIT, skin: arrow, png: False, hit: , offset:
    // (1.0, 2.0), split: (-15,0,15), hitSplit: null, splitHurt: 0.5,
    // splitType: None]"; a list without value prints "null", a hurt factor
    // of negative infinity "NaN".
    [[nodiscard]] std::string ToString() const;

private:
    BulletType m_type = BulletType::None;
    detail::SharedPiece<std::string> m_skin;
    bool m_bPng = false;
    detail::SharedPiece<std::string> m_hit;
    Offset m_offset;
    detail::SharedPiece<std::vector<std::int32_t>> m_split;
    detail::SharedPiece<std::vector<std::int32_t>> m_hitSplit;
    LockStep::Fix64 m_hitSplitHurt;
    BulletSplitType m_hitSplitType = BulletSplitType::None;
};

} // namespace HotFix_Common
