// The hit-skin cell: hit and buff skins, their defaults and the bare names.

#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/SkillRowError.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::HitSkin;

// Covers the object form of both keys. The result is one flat list, the hit entry first and then
// one entry per buff skin name, so a "skin" array of two names after a single hit gives three
// entries.
TEST(HitSkin, ReadsHitAndBuffSkins)
{
    const auto skins = HitSkin::GetHitSkin(
        R"({"hit":{"skin":"boom","scale":1.5,"animation":["a","b"],"size":[75,150,300],"valign":2,"add":false},)"
        R"("buff":{"skin":["s1","s2"],"h":40,"loop":true}})");
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(skins[0].Type(), HitSkin::HitType::Hit);
    EXPECT_EQ(skins[0].Skin(), "boom");
    EXPECT_FLOAT_EQ(skins[0].Scale(), 1.5f);
    EXPECT_EQ(skins[0].Animation(), (std::vector<std::string>{"a", "b"}));
    // The "size" triple fills skinY, skinHeight and skinBodyWidth in that order, as raw
    // fixed-point values in proportion: 75 gives 4096, 150 gives 8192 and 300 gives 16384.
    EXPECT_EQ(skins[0].skinY().RawValue(), 4096);
    EXPECT_EQ(skins[0].skinHeight().RawValue(), 8192);
    EXPECT_EQ(skins[0].skinBodyWidth().RawValue(), 16384);
    EXPECT_EQ(skins[0].Valign(), HitSkin::ValignType::Bottom);
    EXPECT_FALSE(skins[0].Add());
    // The hit object has no "h", so its height falls back to 80; the buff's own "h" of 40 replaces
    // that below.
    EXPECT_FLOAT_EQ(skins[0].Height(), 80.0f);
    // Both buff entries carry the same settings, since "h" and "loop" are given once for the whole
    // array. Without an "animation" key an object gets the single name "animation".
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
    const auto skins = HitSkin::GetHitSkin(R"({"hit":"spark"})");
    ASSERT_EQ(skins.size(), 1u);
    const HitSkin& s = skins[0];
    EXPECT_EQ(s.Skin(), "spark");
    EXPECT_FLOAT_EQ(s.Height(), 80.0f);
    // Scale stays 0 when not given, not 1.
    EXPECT_FLOAT_EQ(s.Scale(), 0.0f);
    EXPECT_TRUE(s.Add());
    EXPECT_FALSE(s.Hide() || s.Png() || s.Loop() || s.Disappear() || s.Parent());
    EXPECT_TRUE(s.Animation().empty()); // a bare name reads no keys
    EXPECT_EQ(static_cast<int>(s.Valign()), 0);

    HitSkin bare(HitSkin::HitType::Hit);
    bare.Create("flash");
    EXPECT_EQ(bare.Skin(), "flash");
    HitSkin none(HitSkin::HitType::Hit);
    // An empty name leaves the skin null.
    none.Create("");
    EXPECT_TRUE(none.IsNull());
    // A buff object's own "skin" names only the buff skins; a "skin" key of a
    // hit object is read.
    HitSkin buff(HitSkin::HitType::Buff);
    buff.Create(R"({"skin":"x"})");
    EXPECT_TRUE(buff.IsNull());
}

TEST(HitSkin, TextTheReaderRejectsEndsTheParse)
{
    EXPECT_TRUE(HitSkin::GetHitSkin("").empty());
    EXPECT_TRUE(HitSkin::GetHitSkin("not json").empty());
    // The outer text is valid JSON; only the buff's string, which opens like an object, fails to
    // parse. The hit entry read before it is kept and nothing is thrown.
    const auto skins = HitSkin::GetHitSkin(R"({"hit":"a","buff":"{broken"})");
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].Skin(), "a");
    // Text that parses but has the wrong shape throws instead: an array at the top level, or a
    // word where "h" needs a number.
    EXPECT_THROW((void)HitSkin::GetHitSkin("[1,2]"), HotFix_Common::SkillRowError);
    EXPECT_THROW((void)HitSkin::GetHitSkin(R"({"hit":{"h":"tall"}})"), HotFix_Common::SkillRowError);
}

} // namespace
