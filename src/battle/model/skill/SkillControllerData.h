#pragma once
// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
// The view controller of a skill, from the skill row's controller cell: which
// controller class the skill's view uses, its animation and skin. Read by the
// views only; skin_delay is a view time in seconds.

#include <string>
#include <string_view>

namespace HotFix_Common {

class SkillControllerData {
public:
    SkillControllerData() = default;
    // A JSON object with the optional keys "ctrl", "name" (the animation),
    // "skin" and "skin_delay" (a text holding a float); an empty text keeps
    // the defaults. Throws TableCellError for text that is no object or a
    // skin_delay that is no number.
    explicit SkillControllerData(std::string_view text);

    // "ctrl = " ctrl ", animation = " animation ", skin = " skin.
    [[nodiscard]] std::string ToString() const;

    std::string ctrl;
    std::string animation = "attack1";
    std::string skin;
    float skin_delay = 0.0f; // s
};

} // namespace HotFix_Common
