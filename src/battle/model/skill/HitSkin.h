#pragma once
// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
// One hit or buff visual of a skill-target node, read from the node's hit-skin
// cell. The views read every field; the simulation reads only m_fScale (a
// positive scale multiplies the hit unit's render scale on every hit). The
// float fields are view values from the table and never enter a logic frame
// but through that render scale.

#include "lockstep/Fix64.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class HitSkin {
public:
    enum class HitType : std::int32_t { Hit = 1, Buff = 2 };
    enum class ValignType : std::int32_t { Top = 1, Bottom = 2 };

    explicit HitSkin(HitType type) noexcept : m_type(type) {}

    // The skins of a hit-skin cell: the "hit" skin first, then one "buff" skin
    // per name of the buff object's "skin" array. Text the JSON reader rejects
    // (the cell, the buff object or its "skin" array) and a value of the
    // wrong kind throw TableCellError.
    [[nodiscard]] static std::vector<HitSkin> GetHitSkin(std::string_view text);
    // Reads the keys of a skin object into this skin; a text that is no JSON
    // is a bare skin name.
    HitSkin& Create(std::string_view text);
    // Create(text), then the skin name is `skin` whatever the text held.
    HitSkin& Create(std::string_view text, std::string skin);
    [[nodiscard]] bool IsNull() const noexcept { return !m_skin || m_skin->empty(); }

    [[nodiscard]] HitType Type() const noexcept { return m_type; }
    [[nodiscard]] const std::optional<std::string>& Skin() const noexcept { return m_skin; }
    [[nodiscard]] const std::vector<std::string>& Animation() const noexcept { return m_animation; }
    [[nodiscard]] float Height() const noexcept { return m_fHeight; }
    [[nodiscard]] LockStep::Fix64 skinBodyWidth() const noexcept { return m_skinBodyWidth; }
    [[nodiscard]] LockStep::Fix64 skinHeight() const noexcept { return m_skinHeight; }
    [[nodiscard]] LockStep::Fix64 skinY() const noexcept { return m_skinY; }
    [[nodiscard]] float Scale() const noexcept { return m_fScale; }
    [[nodiscard]] bool Png() const noexcept { return m_bPng; }
    [[nodiscard]] bool Hide() const noexcept { return m_bHide; }
    [[nodiscard]] bool Loop() const noexcept { return m_bLoop; }
    [[nodiscard]] bool Disappear() const noexcept { return m_bDisappear; }
    [[nodiscard]] bool Add() const noexcept { return m_bAdd; }
    [[nodiscard]] bool Parent() const noexcept { return m_bParent; }
    [[nodiscard]] ValignType Valign() const noexcept { return m_valign; }

private:
    HitType m_type;
    std::optional<std::string> m_skin;
    std::vector<std::string> m_animation;
    float m_fHeight = 80.0f;
    LockStep::Fix64 m_skinBodyWidth; // world units
    LockStep::Fix64 m_skinHeight;    // world units
    LockStep::Fix64 m_skinY;         // world units
    float m_fScale = 0.0f;
    bool m_bPng = false;
    bool m_bHide = false;
    bool m_bLoop = false;
    bool m_bDisappear = false;
    bool m_bAdd = true;
    bool m_bParent = false;
    ValignType m_valign{};
};

} // namespace HotFix_Common
