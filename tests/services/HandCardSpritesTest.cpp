// The pictures the hand of cards asks for by name, as the pack step shipped
// them: for every card of the card table its energy cost gem, its type's
// background and its picture with the compact copy, the level banners, and
// in every locale the cancel area's two pictures and the picture tips of a
// refused card, too little energy and a full hand. Loaded through the
// engine's sprite loader from the built streaming assets.

#include "ShippedBundlesTest.h"

#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

class HandCardSprites : public ShippedBundlesTest {
protected:
    HandCardSprites() : ShippedBundlesTest({"images/ui", "images/card"}) {}

    // The sprite `name` of `bundle`, or none when the loader says it is missing.
    std::shared_ptr<Engine::Sprite> Sprite(const std::string& bundle, const std::string& name)
    {
        Engine::LogCapture log;
        std::shared_ptr<Engine::Sprite> got;
        bool arrived = false;
        Engine::GameObject* owner = engine.runtime.createObject("requester");
        SimpleLoader::LoadSpriteAsync(
            bundle, name, Engine::Handle<Engine::Object>(owner),
            [&](std::shared_ptr<Engine::Sprite> sprite) {
                got = std::move(sprite);
                arrived = true;
            },
            ".png");
        EXPECT_TRUE(ServicesTest::stepUntil(engine, [&] { return arrived || log.count(Engine::LogLevel::Error) > 0; }))
            << bundle << " " << name;
        owner->destroy();
        return got;
    }
};

TEST_F(HandCardSprites, EveryCardOfTheTableHasItsFace)
{
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/data/Res/Json/basic_cards.json");
    const nlohmann::json rows = nlohmann::json::parse(in);
    ASSERT_FALSE(rows.empty());
    std::set<std::string> ui{"card_level_di_1", "card_level_di_2", "card_level_di_3"};
    std::set<std::string> pictures;
    for (const nlohmann::json& row : rows) {
        const std::string id = std::to_string(row[0].get<int>());
        ui.insert("card_energy_" + std::to_string(row[5].get<int>()));
        ui.insert("card_bg_" + std::to_string(row[2].get<int>()));
        pictures.insert(id);
        pictures.insert(id + "_cd");
    }
    for (const std::string& name : ui)
        EXPECT_NE(Sprite(ABManager::ImagesUi, name), nullptr) << name;
    for (const std::string& name : pictures)
        EXPECT_NE(Sprite(ABManager::ImagesCard, name), nullptr) << name;
}

TEST_F(HandCardSprites, TheCancelAreaAndTheCardTipsInEveryLocale)
{
    const char* const names[] = {"bt_qxkp_0", "bt_qxkp_1", "bt_tips_1", "bt_tips_2", "bt_tips_5"};
    for (const char* locale : {"en-us", "es-es", "zh-cn", "zh-tw"})
        for (const char* name : names)
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(CLIENT_SOURCE_DIR) /
                                                         "data/bundles/locale" / (std::string("images.") + locale) /
                                                         (std::string(name) + ".png")))
                << locale << " " << name;
    for (const char* name : names)
        EXPECT_NE(Sprite(ABManager::LocaleImages, name), nullptr) << name << " of the current locale";
}

} // namespace
