#include "engine/ui/MeshText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MeshTextTest, SpacingWidensOrNarrowsBetweenCharacters)
{
    struct Case {
        const char* text;
        float spacing;
        int width; // size 20, half the size per character without a font
    };
    const std::vector<Case> cases = {
        {"", -8.0f, 0},     {"a", -8.0f, 10},    {"abc", 0.0f, 30},  {"abc", -8.0f, 27},
        {"abc", 10.0f, 34}, {"胜利", -8.0f, 18}, {"ab", -500.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::MeshText::measure(c.text, nullptr, 20, c.spacing), c.width);
    }
}

} // namespace
