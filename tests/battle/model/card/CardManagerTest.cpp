/*
 * Drives the card table from JSON text through ordering, lookup and random picks, and checks how a
 * card's levels build on each other. The CardManager tests share the one Instance(), whose table a
 * successful load replaces, so each of them loads its own rows before checking. Picks draw from
 * the global SRandom stream, so the pick tests seed it first and compare randSeed afterwards. The
 * CardBase and CardLevelEffect tests build their objects straight from JSON text, without the
 * manager.
 */
#include "BundleWriter.h"
#include "ModelTestSupport.h"

#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/card/CardManager.h"
#include "services/assets/AssetbundleLoader.h"

#include <filesystem>

namespace BattleTest {
namespace {

using LockStep::SRandom;

// Builds a row with the minimum of 15 cells. Counting from 0, the id is cell 0, kind 2, race 4,
// energy 5, inList 9, catalog 10 and the empty level list 12. Row(3, 1, 0, 1) gives
// [3,0,1,0,0,1,0,0,"",1,0,0,[],"",""].
std::string Row(int id, int kind, int race, int energy, int inList = 1, int catalog = 0)
{
    return "[" + std::to_string(id) + ",0," + std::to_string(kind) + ",0," + std::to_string(race) + "," +
        std::to_string(energy) + ",0,0,\"\"," + std::to_string(inList) + "," + std::to_string(catalog) +
        ",0,[],\"\",\"\"]";
}

// Keeps the order of the rows, so comparing the result checks the table's order as well as its
// content.
std::vector<int> Ids(const std::vector<std::shared_ptr<const CardBase>>& rows)
{
    std::vector<int> ids;
    for (const auto& r : rows)
        ids.push_back(r->m_nCardId);
    return ids;
}

TEST(CardManager, GroupsByKindThenEnergyKeepingFileOrderOnTies)
{
    CardManager& cards = CardManager::Instance();
    ASSERT_EQ(cards.InitAsync("[" + Row(1, 1, 0, 3) + "," + Row(2, 4, 0, 0) + "," + Row(3, 1, 0, 1) + "," +
                              Row(4, 2, 0, 1) + "," + Row(5, 1, 0, 2) + "," + Row(6, 3, 0, 1) + "," + Row(7, 1, 0, 2) +
                              "," + Row(8, 1, 0, 2) + "]"),
              std::nullopt);
    // Soldiers by energy (5, 7, 8 share energy 2 and keep their file order),
    // then magic, building, hero.
    EXPECT_EQ(Ids(cards.list()), (std::vector<int>{3, 5, 7, 8, 1, 6, 4, 2}));
    // Index 1 holds the buildings, kind 2, although list() puts magic ahead of them.
    EXPECT_EQ(Ids(cards.list_sort()[1]), (std::vector<int>{4}));
    EXPECT_TRUE(cards.Inited());
}

TEST(CardManager, LooksUpTheFirstRowOfAnIdInTableOrder)
{
    CardManager& cards = CardManager::Instance();
    // The magic row stands first in the text, so this tells a lookup in text order from one in
    // sorted order.
    ASSERT_EQ(cards.InitAsync("[" + Row(9, 3, 0, 1) + "," + Row(9, 1, 0, 5) + "," + Row(10, 1, 0, 1) + "]"),
              std::nullopt);
    ASSERT_NE(cards.getCardById(9), nullptr);
    EXPECT_EQ(cards.getCardById(9)->m_cardType, CardType::Soldier); // soldiers come before magic
    EXPECT_EQ(cards.getCardById(11), nullptr);
}

TEST(CardManager, AFailedLoadKeepsThePreviousTableAndNamesTheRow)
{
    CardManager& cards = CardManager::Instance();
    ASSERT_EQ(cards.InitAsync("[" + Row(1, 1, 0, 1) + "]"), std::nullopt);
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Rows and columns in the messages count from 0. The short row has cells 0 to 2, so column 3
    // is the first one missing. Its message carries no id, unlike those for rows of full length.
    const std::vector<Case> cases = {
        {"not JSON", "[[1,", "Json/basic_cards.json: card table is not JSON text"},
        {"nested 100,000 deep", std::string(100000, '['),
         "Json/basic_cards.json: card table is not JSON text (nested deeper than 128 levels"},
        {"not an array", "{}", "Json/basic_cards.json: card table must be an array of rows, got an object"},
        {"short row", "[" + Row(2, 1, 0, 1) + ",[3,0,1]]",
         "Json/basic_cards.json: row 1, column 3: card row has 3 cells, needs at least 15"},
        {"kind outside 1 to 4", "[" + Row(4, 5, 0, 1) + "]",
         "Json/basic_cards.json: row 0 (id 4), column 2: kind 5 is not 1 to 4"},
        {"energy not an integer", R"([[5,0,1,0,0,"x",0,0,"",1,0,0,[],"",""]])",
         "Json/basic_cards.json: row 0 (id 5), column 5: cell must be an integer, got the text \"x\""},
        {"level entry too short", R"([[6,0,1,0,0,1,0,0,"",1,0,0,[[1]],"",""]])",
         "Json/basic_cards.json: row 0 (id 6), column 12: level entry 0 has 1 elements, needs at least 3"},
        // Placing it would give energy.
        {"a negative energy cost", "[" + Row(1, 1, 0, 1) + "," + Row(7, 1, 0, -1) + "]",
         "Json/basic_cards.json: row 1 (id 7), column 5: energy cost -1 is below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        const std::optional<std::string> error = cards.InitAsync(c.text);
        ASSERT_TRUE(error.has_value());
        // A substring match, because some expected texts stop before the message does, such as the
        // one about nesting depth.
        EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.expected), 1);
        EXPECT_TRUE(cards.Inited());
        // In the short row case a good row 2 precedes the bad one. Its absence here shows that a
        // failed load keeps none of its rows.
        EXPECT_EQ(Ids(cards.list()), (std::vector<int>{1}));
    }
}

TEST(CardManager, FiltersAndDrawsExactlyOncePerPick)
{
    CardManager& cards = CardManager::Instance();
    ASSERT_EQ(cards.InitAsync(kCardTable), std::nullopt);
    struct Case {
        const char* name;
        int race, type, catalog, minE, maxE;
        std::vector<int> candidates; // in table order
    };
    // A 0 for race, type or catalog leaves that filter open. Type is not simply a row's kind,
    // since 4 admits both buildings and magic. Card 103 matches both catalog values, so a row can
    // belong to more than one.
    const std::vector<Case> cases = {
        {"every drawable row", 0, 0, 0, 0, 9, {102, 103, 104, 101, 301, 201}},
        {"race 2 admits race 2 and race 0", 2, 0, 0, 0, 9, {102, 103, 104, 301, 201}},
        {"soldiers", 0, 1, 0, 0, 9, {102, 103, 104, 101}},
        {"building or magic", 0, 4, 0, 0, 9, {301, 201}},
        {"catalog 8192", 0, 0, 8192, 0, 9, {103, 101}},
        {"catalog 16384", 0, 0, 16384, 0, 9, {103}},
        {"energy 2 to 3", 0, 0, 0, 2, 3, {103, 104, 101, 301}},
        {"nothing", 3, 2, 8192, 0, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every position of the candidates is reached by some seed, and each
        // pick advances the stream by exactly one draw (none without candidates).
        std::vector<int> seen;
        for (std::uint32_t seed = 1; seed < 200; ++seed) {
            SRandom::seed(seed);
            // Makes the expected draw by hand, then reseeds so that GetRandomCard starts from the
            // same state. Equal card and equal state afterwards prove one draw, used as an index
            // into the candidates in table order.
            const auto expectedIndex =
                c.candidates.empty() ? -1 : SRandom::Next(static_cast<std::int32_t>(c.candidates.size()));
            const std::uint64_t after = SRandom::randSeed;
            SRandom::seed(seed);
            const auto row = cards.GetRandomCard(c.race, c.type, c.catalog, c.minE, c.maxE);
            if (c.candidates.empty()) {
                EXPECT_EQ(row, nullptr);
                EXPECT_EQ(SRandom::randSeed, seed);
                // One seed is enough here: without candidates there is no pick that could vary.
                break;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->m_nCardId, c.candidates[static_cast<std::size_t>(expectedIndex)]);
            EXPECT_EQ(SRandom::randSeed, after);
            if (std::find(seen.begin(), seen.end(), row->m_nCardId) == seen.end())
                seen.push_back(row->m_nCardId);
        }
        // Each id in seen is a distinct candidate, so equal sizes mean that every candidate was
        // picked at least once.
        EXPECT_EQ(seen.size(), c.candidates.size());
    }
}

TEST(CardManager, UnfilteredPickSkipsTheFirstRowAndHeroes)
{
    CardManager& cards = CardManager::Instance();
    ASSERT_EQ(cards.InitAsync("[" + Row(1, 1, 0, 1) + "," + Row(2, 4, 0, 0) + "]"), std::nullopt);
    SRandom::seed(7);
    EXPECT_EQ(cards.GetRandomCard(), nullptr); // only the first row is no hero
    EXPECT_EQ(SRandom::randSeed, 7u);
    // Sorted, the table is 1, 3, 2: the first row and the hero drop out, which leaves card 3 for
    // every seed.
    ASSERT_EQ(cards.InitAsync("[" + Row(1, 1, 0, 1) + "," + Row(2, 4, 0, 0) + "," + Row(3, 3, 0, 1) + "]"),
              std::nullopt);
    for (std::uint32_t seed = 1; seed < 50; ++seed) {
        SRandom::seed(seed);
        const auto row = cards.GetRandomCard();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_nCardId, 3);
    }
}

TEST(CardManager, InitReadsTheTableThroughTheAssetFront)
{
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("cardmanager-" + std::to_string(::getpid()));
    // The asset root, the cached bundle and the files go back whatever fails.
    struct Restore {
        std::filesystem::path root;
        // Read when the guard is constructed, so the guard has to exist before ROOT_PATH is
        // changed below. Its destructor also runs when an ASSERT returns early.
        std::string savedRoot = AssetbundleLoader::ROOT_PATH;
        ~Restore()
        {
            AssetbundleLoader::RemoveAssetBundle("res/json/basic_cards.json");
            AssetbundleLoader::ROOT_PATH = savedRoot;
            std::filesystem::remove_all(root);
        }
    } restore{root};
    AssetbundleLoader::ROOT_PATH = root.string();
    std::string error;
    ASSERT_TRUE(BundlePack::writeBundle((root / "res/json/basic_cards.json").string(),
                                        {{"basic_cards.json", "[" + Row(42, 3, 0, 1) + "]"}}, error))
        << error;
    // A bundle cached under this name would otherwise be able to stand in for the file just
    // written.
    AssetbundleLoader::RemoveAssetBundle("res/json/basic_cards.json");
    EXPECT_EQ(CardManager::Instance().Init(), std::nullopt);
    EXPECT_EQ(Ids(CardManager::Instance().list()), (std::vector<int>{42}));
}

TEST(CardBase, LevelsAreCumulativeAndLookedUpByNumber)
{
    const CardBase card(R"([7,0,1,0,0,2,0,0,"",1,0,0,[
        [1, "[[[19, 10]], [[1, 5, 2, 30]], []]", ""],
        [2, "[[[19, 20]], [], [[[2, 10]], [], []]]", "[[1, {\"skin\": \"b2\"}]]"],
        [3, "[[[17, 150]], [], []]", "[[1, {\"hit_split\": [10], \"hit_split_hurt\": 50}]]"]],"v","bv"])");
    ASSERT_EQ(card.m_cardLevelList.size(), 3u);
    // There is no level below 1, while a number above the highest level, such as 5, gives the
    // highest one, 3.
    EXPECT_EQ(card.getLevelEffect(0), nullptr);
    EXPECT_EQ(card.getLevelEffect(2)->m_level, 2);
    EXPECT_EQ(card.getLevelEffect(5)->m_level, 3);
    const CardLevelEffect& top = *card.getLevelEffect(3)->m_levelEffect;
    // Own entries first, then those of the levels below: two entries of 19, not one.
    ASSERT_EQ(top.m_effectSelf.size(), 3u);
    EXPECT_EQ(top.m_effectSelf[0].m_id, 17);
    EXPECT_EQ(top.m_effectSelf[0].m_value, LockStep::Fix64(2)); // 150 table units / 75
    EXPECT_EQ(top.m_effectSelf[1].m_value, LockStep::Fix64(20));
    EXPECT_EQ(top.m_effectSelf[2].m_value, LockStep::Fix64(10));
    // Only level 1 has a skill entry, [1, 5, 2, 30], whose last element is the value. It reaches
    // level 3 through level 2.
    ASSERT_EQ(top.m_effectSkill.size(), 1u);
    EXPECT_EQ(top.m_effectSkill[0].m_value, 30);
    ASSERT_TRUE(top.m_effectMakeUnit);
    // Only level 2 describes a made unit, so level 3 must have inherited this part.
    ASSERT_EQ(top.m_effectMakeUnit->m_effectSelf.size(), 1u);
    EXPECT_EQ(top.m_effectMakeUnit->m_effectSelf[0].m_id, 2);
    // Level 3 sets only the hit split and keeps level 2's skin.
    const auto& skin = card.getLevelEffect(3)->m_levelBulletSkin->m_normalSkillBulletSkin;
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->m_skin.get().value_or(""), "b2");
    EXPECT_EQ(skin->m_hitSplitHurt, LockStep::Fix64::FromRaw(2048));
    EXPECT_EQ(card.m_sVoice, "v");
}

TEST(CardLevelEffect, ConcatAndCopies)
{
    // The three parts are the card's own entries, its skill entries and a nested effect of the
    // same shape for the unit it makes.
    const CardLevelEffect a(R"([[[1, 100]], [], [[[2, 10]], [], []]])");
    const CardLevelEffect b(R"([[[3, 5]], [[1, 2, 3, 4]], [[[6, 1]], [], []]])");
    // A null first effect gives null even when the second has entries, whereas a null second gives
    // a copy of the first.
    EXPECT_EQ(CardLevelEffect::Concat(nullptr, &b, 1), nullptr);
    const auto copy = CardLevelEffect::Concat(&a, nullptr, 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_effectSelf.size(), 1u);
    const auto joined = CardLevelEffect::Concat(&a, &b, 1);
    ASSERT_EQ(joined->m_effectSelf.size(), 2u);
    EXPECT_EQ(joined->m_effectSkill.size(), 1u);
    // With 1 as the last argument the nested effects are joined too, one entry from each side.
    // With 0, below, the nested part keeps a single entry.
    ASSERT_EQ(joined->m_effectMakeUnit->m_effectSelf.size(), 2u);
    const auto shallow = CardLevelEffect::Concat(&a, &b, 0);
    EXPECT_EQ(shallow->m_effectMakeUnit->m_effectSelf.size(), 1u);
    Engine::LogCapture capture;
    // Two parts instead of three: the constructor logs one error and leaves the effect empty. The
    // capture has to be in place before this line.
    const CardLevelEffect wrong("[[], []]");
    EXPECT_TRUE(wrong.m_effectSelf.empty());
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "effects.Count != 3"), 1);
}

} // namespace
} // namespace BattleTest
