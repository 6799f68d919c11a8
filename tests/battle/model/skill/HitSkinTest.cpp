// The hit-skin cell: hit and buff skins, their defaults and the bare names.

#include "battle/model/skill/HitSkin.h"
#include "battle/detail/TableCellError.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::HitSkin;

TEST(HitSkin, ReadsHitAndBuffSkins)
{
    // The two raw literals join into one JSON text. One hit entry and one buff entry with two
    // names give three skins, the hit first and then the buffs in name order.
    const auto skins = HitSkin::GetHitSkin(
        R"({"hit":{"skin":"boom","scale":1.5,"animation":["a","b"],"size":[75,150,300],"valign":2,"add":false},)"
        R"("buff":{"skin":["s1","s2"],"h":40,"loop":true}})");
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(skins[0].Type(), HitSkin::HitType::Hit);
    EXPECT_EQ(skins[0].Skin(), "boom");
    EXPECT_FLOAT_EQ(skins[0].Scale(), 1.5f);
    EXPECT_EQ(skins[0].Animation(), (std::vector<std::string>{"a", "b"}));
    // The size array is read as y, height and body width, each divided by 75: 75, 150 and 300
    // become 1, 2 and 4 world units.
    EXPECT_EQ(skins[0].skinY().RawValue(), 4096);
    EXPECT_EQ(skins[0].skinHeight().RawValue(), 8192);
    EXPECT_EQ(skins[0].skinBodyWidth().RawValue(), 16384);
    EXPECT_EQ(skins[0].Valign(), HitSkin::ValignType::Bottom);
    EXPECT_FALSE(skins[0].Add());
    // The hit object has no "h" and so gets the default of 80, while the buff's 40 below is read
    // from its text.
    EXPECT_FLOAT_EQ(skins[0].Height(), 80.0f);
    // Both buff skins carry the keys of the one object that named them. As it has no "animation"
    // key, each gets the single default name "animation".
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(skins[i].Type(), HitSkin::HitType::Buff);
        EXPECT_FLOAT_EQ(skins[i].Height(), 40.0f);
        EXPECT_TRUE(skins[i].Loop());
        EXPECT_EQ(skins[i].Animation(), std::vector<std::string>{"animation"});
    }
    EXPECT_EQ(skins[1].Skin(), "s1");
    EXPECT_EQ(skins[2].Skin(), "s2");
}

TEST(HitSkin, BareNamesAndDefaults)
{
    // A bare name skips the key reading altogether. Its animation list therefore stays empty,
    // unlike that of an object without the key, and its scale stays 0 instead of becoming 1.
    const auto skins = HitSkin::GetHitSkin(R"({"hit":"spark"})");
    ASSERT_EQ(skins.size(), 1u);
    const HitSkin& s = skins[0];
    EXPECT_EQ(s.Skin(), "spark");
    EXPECT_FLOAT_EQ(s.Height(), 80.0f);
    EXPECT_FLOAT_EQ(s.Scale(), 0.0f);
    EXPECT_TRUE(s.Add());
    EXPECT_FALSE(s.Hide() || s.Png() || s.Loop() || s.Disappear() || s.Parent());
    EXPECT_TRUE(s.Animation().empty()); // a bare name reads no keys
    EXPECT_EQ(static_cast<int>(s.Valign()), 0);

    HitSkin bare(HitSkin::HitType::Hit);
    bare.Create("flash");
    EXPECT_EQ(bare.Skin(), "flash");
    HitSkin none(HitSkin::HitType::Hit);
    // An empty name leaves the skin null, which callers can ask through IsNull.
    none.Create("");
    EXPECT_TRUE(none.IsNull());
    // A buff object's own "skin" names only the buff skins; a "skin" key of a
    // hit object is read.
    HitSkin buff(HitSkin::HitType::Buff);
    // Create does not take the name from a buff object, because GetHitSkin has to split "skin"
    // into one skin per name first.
    buff.Create(R"({"skin":"x"})");
    EXPECT_TRUE(buff.IsNull());
}

// Any malformed part fails the whole cell with an error that names the part; an empty cell is
// valid and gives no skins. The depth cases stop at level 128 instead of following 100,000
// brackets. The values 1e39 and -4e38 are valid doubles but lie outside the range of float, about
// 3.4e38 either way.
TEST(HitSkin, TextTheReaderRejectsIsALoadError)
{
    EXPECT_TRUE(HitSkin::GetHitSkin("").empty());
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // A list cut short would lose the skins after the fault without a word.
    const Case cases[] = {
        // The reader's own reason follows in brackets.
        {"the cell", "not json", "hit skin is not JSON text ("},
        {"the buff object", R"({"hit":"a","buff":"{broken"})", "hit skin \"buff\" is not JSON text ("},
        {"the buff names", R"({"hit":"a","buff":{"skin":"[\"s1\","}})",
         "hit skin \"buff\" \"skin\" is not JSON text ("},
        {"an array", "[1,2]", "hit skin must be an object, got an array"},
        {"nested 100,000 deep", std::string(100000, '['),
         "hit skin is not JSON text (nested deeper than 128 levels at byte 128)"},
        {"an entry nested 100,000 deep", R"({"hit":")" + std::string(100000, '{') + R"("})",
         "hit skin entry nested deeper than 128 levels at byte 128"},
        {"a text height", R"({"hit":{"h":"tall"}})", "hit skin \"h\" must be a number, got the text \"tall\""},
        {"a height beyond single precision", R"({"hit":{"h":1e39}})",
         "hit skin \"h\" is beyond single precision: 1e+39"},
        {"a size beyond single precision", R"({"hit":{"size":[0,-4e38,0]}})",
         "hit skin size is beyond single precision: -4e+38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)HitSkin::GetHitSkin(c.text);
            ADD_FAILURE() << "no error";
        } catch (const HotFix_Common::detail::TableCellError& e) {
            // A message ending in an open bracket is compared as a prefix, since the parser's own
            // wording follows it; the others must match in full.
            const std::string message = c.message;
            if (message.ends_with('('))
                EXPECT_TRUE(e.detail().starts_with(message)) << e.detail();
            else
                EXPECT_EQ(e.detail(), message);
        }
    }
}

} // namespace
