// The battle's sounds as the pack step built them: every sound name the
// shipped skill table gives (a skill's audio, a target's hit sound), every
// card's spawn voice in every locale's voice bundle, and the names the battle
// scene plays itself load through the engine's loader as short mono 16-bit
// clips at 22,050 Hz (a click to a few hundred ms), each a sound of its own.

#include "ShippedBundlesTest.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "services/assets/AudioClipAsset.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/AudioManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

namespace {

class BattleKitSounds : public ShippedBundlesTest {
protected:
    BattleKitSounds()
        : ShippedBundlesTest(
              {"music/effects", "locale/voice.en-us", "locale/voice.es-es", "locale/voice.zh-cn", "locale/voice.zh-tw"})
    {}

    std::shared_ptr<Engine::AudioClip> Clip(const std::string& bundle, const std::string& name)
    {
        std::shared_ptr<Engine::AudioClip> got;
        bool arrived = false;
        Engine::GameObject* owner = engine.runtime.createObject("requester");
        SimpleLoader::LoadAsync<Engine::AudioClip>(bundle, AssetBundle::AssetNameOf(name), owner,
                                                   [&](std::shared_ptr<Engine::AudioClip> clip) {
                                                       got = std::move(clip);
                                                       arrived = true;
                                                   });
        EXPECT_TRUE(ServicesTest::stepUntil(engine, [&] { return arrived; })) << bundle << " " << name;
        owner->destroy();
        return got;
    }

    // Loads `name` and checks its format; its bytes go into `seen` under its name.
    void ExpectShortClip(const std::string& bundle, const std::string& name, std::map<std::string, std::string>& seen)
    {
        SCOPED_TRACE(bundle + " " + name);
        const std::shared_ptr<Engine::AudioClip> clip = Clip(bundle, name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->length(), 0.03f);
        EXPECT_LE(clip->length(), 0.6f);
        seen.emplace(std::string(clip->encoded()), name);
    }
};

nlohmann::json Table(const char* name)
{
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/data/Res/Json/" + name);
    return nlohmann::json::parse(in);
}

bool Named(const std::string& name) { return !name.empty() && name != "null"; }

// The skill sounds and the hit sounds of the unit table.
std::set<std::string> TableSounds(int& skills, int& nodes)
{
    std::set<std::string> names;
    for (const nlohmann::json& unit : Table("basic_cards_unit.json"))
        for (const nlohmann::json& skill : unit[25]) {
            ++skills;
            if (const std::string audio = skill[6].get<std::string>(); !audio.empty())
                names.insert(nlohmann::json::parse(audio).at(1).get<std::string>());
            for (const nlohmann::json& node : skill[12]) {
                ++nodes;
                if (const std::string hit = node[26].get<std::string>(); Named(hit))
                    names.insert(hit);
            }
        }
    return names;
}

TEST_F(BattleKitSounds, EverySoundTheSkillTableAndTheSceneNameIsAShortClipOfItsOwn)
{
    int skills = 0;
    int nodes = 0;
    std::set<std::string> names = TableSounds(skills, nodes);
    ASSERT_GT(skills, 0);
    // A card picked, flying, refused, and landing on the hero.
    for (const char* scene : {"troop_card_click.wav", "battle_card_push.wav", "battle_card_push_error.wav",
                              "place_magic_card", "place_building_card"})
        names.insert(scene);
    Engine::LogCapture log;
    std::map<std::string, std::string> bytes;
    for (const std::string& name : names)
        ExpectShortClip(AudioManager::EffectBundle, name, bytes);
    EXPECT_EQ(bytes.size(), names.size()) << "two names share one sound";
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST_F(BattleKitSounds, EverySkillSoundsAndEveryStrikeOnAFoeIsHeard)
{
    for (const nlohmann::json& unit : Table("basic_cards_unit.json"))
        for (const nlohmann::json& skill : unit[25]) {
            SCOPED_TRACE(skill[1].get<std::string>());
            const std::string audio = skill[6].get<std::string>();
            ASSERT_FALSE(audio.empty());
            const nlohmann::json cell = nlohmann::json::parse(audio);
            EXPECT_TRUE(cell.at(0).is_number_integer());
            EXPECT_TRUE(Named(cell.at(1).get<std::string>()));
            // A target node that takes hit points (effect 1 below 0) sounds its hit.
            for (const nlohmann::json& node : skill[12])
                for (const nlohmann::json& effect : node[5]) {
                    if (effect[0] == 1 && effect[1].get<int>() < 0) {
                        EXPECT_TRUE(Named(node[26].get<std::string>())) << "node " << node[17];
                    }
                }
        }
}

TEST_F(BattleKitSounds, EveryCardVoiceIsInEveryLocalesVoiceBundle)
{
    std::set<std::string> voices;
    for (const nlohmann::json& card : Table("basic_cards.json"))
        // Soldiers, buildings and heroes speak when they come; spells do not.
        if (const int kind = card[2].get<int>(); kind != 3) {
            const std::string voice = card[13].get<std::string>();
            EXPECT_TRUE(Named(voice)) << card[0];
            if (Named(voice))
                voices.insert(voice + ".wav");
        }
    ASSERT_FALSE(voices.empty());
    Engine::LogCapture log;
    for (const char* locale : {"en-us", "es-es", "zh-cn", "zh-tw"}) {
        std::map<std::string, std::string> bytes;
        for (const std::string& voice : voices)
            ExpectShortClip(AudioManager::VoiceBundlePrefix + locale, voice, bytes);
        EXPECT_EQ(bytes.size(), voices.size()) << locale << ": two voices share one sound";
    }
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

} // namespace
