#pragma once
// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
// The sound of a skill, from the skill row's audio cell [frame, name]: the
// skill's view plays it when the skill time reaches AtTime. View data; the
// time is a float of the table.

#include <string>
#include <string_view>

namespace HotFix_Common {

class SkillAudio {
public:
    // Throws TableCellError for a row shorter than two cells or a frame that is
    // no integer.
    explicit SkillAudio(std::string_view text);

    [[nodiscard]] float AtTime() const noexcept { return m_fAtTime; }
    [[nodiscard]] const std::string& Audio() const noexcept { return m_strAudio; }

private:
    float m_fAtTime = 0.0f; // s: the frame times 0.03333
    std::string m_strAudio;
};

} // namespace HotFix_Common
