/*
 * Measures the text or image that shares an object with the fitter and writes the result into that
 * object's rectangle. setLayoutNow drives it: it takes the present size, replaces the axes set to
 * preferred size and writes both back in one go. Width is settled before height, because the
 * height of a wrapping text depends on the width it breaks at.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace {

// An empty text still gives one empty line, and a trailing break adds another: "a\n" gives "a" and
// "". The views point into the given text and last only as long as its characters do.
std::vector<std::string_view> hardLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find('\n', from);
        lines.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return lines;
        from = at + 1;
    }
}

// The lines `line` breaks into at `width`: before the word that would pass
// the edge (a word longer than the line stands alone on its own line).
int wrappedLines(std::string_view line, Font* font, int size, float width)
{
    int lines = 1;
    std::string current;
    // The bound includes line.size() so that an empty line, or one ending in a blank, still yields
    // its last, empty word; from then passes the end and the loop stops.
    for (std::size_t from = 0; from <= line.size();) {
        std::size_t blank = line.find(' ', from);
        if (blank == std::string_view::npos)
            blank = line.size();
        const std::string_view word = line.substr(from, blank - from);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (!current.empty() && static_cast<float>(Text::measure(candidate, font, size)) > width) {
            ++lines;
            candidate = std::string(word);
        }
        current = std::move(candidate);
        from = blank + 1;
    }
    return lines;
}

ContentSizeFitter::FitMode readFit(const nlohmann::json& fields, const char* key, ContentSizeFitter::FitMode fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_number_integer())
        return fallback;
    const int value = it->get<int>();
    // 1 matches no mode, so it keeps the fallback, as a missing or non-integer field does.
    return value == 0 || value == 2 ? static_cast<ContentSizeFitter::FitMode>(value) : fallback;
}

} // namespace

float ContentSizeFitter::PreferredWidth(const Graphic& graphic)
{
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        int widest = 0;
        for (std::string_view line : hardLines(text->text()))
            widest = std::max(widest, Text::measure(line, text->effectiveFont(), text->fontSize()));
        return static_cast<float>(widest);
    }
    if (const auto* image = dynamic_cast<const Image*>(&graphic))
        return image->sprite() ? image->sprite()->rect.width : 0.0f;
    return 0.0f;
}

float ContentSizeFitter::PreferredHeight(const Graphic& graphic, float wrapWidth)
{
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        Font* font = text->effectiveFont();
        const int size = text->fontSize();
        int lines = 0;
        for (std::string_view line : hardLines(text->text()))
            lines += text->wrap() && wrapWidth > 0.0f ? wrappedLines(line, font, size, wrapWidth) : 1;
        const float lineHeight = static_cast<float>(font ? font->lineHeight(size) : size);
        // Three lines at a line height of 20 and a spacing of 1.5 ask for 90.
        return static_cast<float>(lines) * lineHeight * text->lineSpacing();
    }
    if (const auto* image = dynamic_cast<const Image*>(&graphic))
        return image->sprite() ? image->sprite()->rect.height : 0.0f;
    return 0.0f;
}

void ContentSizeFitter::setLayoutNow()
{
    auto* rect = gameObject().getComponent<RectTransform>();
    const auto* graphic = gameObject().getComponent<Graphic>();
    if (!rect || !graphic)
        return;
    Vector2 size = rect->sizeDelta();
    if (horizontalFit == FitMode::PreferredSize)
        size.x = PreferredWidth(*graphic);
    // A fitted width passes 0, which turns wrapping off, so lines are not broken at the width
    // being replaced.
    if (verticalFit == FitMode::PreferredSize)
        size.y = PreferredHeight(*graphic, horizontalFit == FitMode::PreferredSize ? 0.0f : rect->rect().width);
    rect->setSizeDelta(size);
}

void ContentSizeFitter::deserialize(const nlohmann::json& fields)
{
    horizontalFit = readFit(fields, "horizontalFit", horizontalFit);
    verticalFit = readFit(fields, "verticalFit", verticalFit);
}

} // namespace Engine
