// The log text of a bullet skin: every field in order, lists in brackets or
// "null", and "NaN" for a hurt factor of negative infinity.

#include "battle/model/bullet/BulletSkin.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::BulletSkin;

TEST(BulletSkin, ToStringNamesEveryField)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[]{
        {"",
         "bullet[type: None, skin: , png: False, hit: , offset: (0.0, 0.0), split: null, hitSplit: null, "
         "splitHurt: 0, splitType: None]"},
        {R"({"skin": "arrow"})",
         "bullet[type: None, skin: arrow, png: False, hit: , offset: (0.0, 0.0), split: null, hitSplit: (), "
         "splitHurt: 1, splitType: None]"},
        {R"({"skin": "orb", "png": true, "hit": "boom", "offset": [75, 150], "split": [-15, 0, 15],
            "hit_split": [0, 30], "hit_split_hurt": 50, "hit_split_type": 2})",
         "bullet[type: SPLIT, skin: orb, png: True, hit: boom, offset: (1.0, 2.0), split: (-15,0,15), "
         "hitSplit: (0,30), splitHurt: 0.5, splitType: Nearest]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BulletSkin(c.text).ToString(), c.expected);
    }
}

} // namespace
