// The kit's bullet content as the shipped bundles hold it: every bullet skin
// of the shipped unit table has a template with its mover on a free body,
// and the mover's flash and hit templates exist (the hit with its cache mark
// and sparks); the heal effects carry their size modifier.

#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/bullet/ProjectileMover.h"
#include "scene/effect/SizeModify.h"
#include "scene/flow/BattleScene.h"
#include "scene/pool/BulletHitViewCache.h"
#include "scene/pool/PoolLoader.h"
#include "services/assets/AssetbundleLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The bullet skins the shipped unit table names: its bullet cells are its
// only objects that open with "skin".
std::set<std::string> ShippedBulletSkins()
{
    // If the table cannot be opened the text stays empty and so does the set, which the first
    // test's comparison with four names then reports.
    std::ifstream in(CLIENT_SOURCE_DIR "/data/Res/Json/basic_cards_unit.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::set<std::string> skins;
    // The match is on plain text: a cell with other spacing or another first key is not found.
    const std::string opening = "{\"skin\": \"";
    for (std::size_t at = all.find(opening); at != std::string::npos; at = all.find(opening, at + 1)) {
        const std::size_t start = at + opening.size();
        // For {"skin": "arrow"} the opening is 10 characters long, so start lands on the a and the
        // next quote ends the name at "arrow". The set drops the repeats of a skin used by several
        // units.
        skins.insert(all.substr(start, all.find('"', start) - start));
    }
    return skins;
}

class BulletKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ROOT_PATH is shared by the whole process, so the old value is kept and put back for the
        // tests that run after these.
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        RegisterSceneComponents(engine.runtime.componentRegistry());
    }
    void TearDown() override
    {
        // These are the two bundles the tests below load from; a test that uses another has to add
        // it here. They go while the root still points at the shipped assets.
        for (const char* bundle : {"prefab/battle", "ani/bullets"})
            AssetbundleLoader::RemoveAssetBundle(bundle);
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
    }
    Engine::GameObject* Make(const std::string& bundle, const std::string& name)
    {
        Engine::GameObject* made = nullptr;
        // The callback writes to a local, so this relies on the loader answering before
        // Instantiate returns. With no answer the result is null, which callers assert on.
        loader->Instantiate(bundle, name, [&](Engine::GameObject* o) { made = o; });
        return made;
    }

    Engine::SteppedRuntime engine;
    std::shared_ptr<HotFix_Common::PoolLoader> loader = HotFix_Common::PoolLoader::Bundles();

private:
    std::string m_savedRoot;
};

TEST_F(BulletKitTest, EveryShippedBulletSkinFliesWithItsFlashAndHit)
{
    const std::set<std::string> skins = ShippedBulletSkins();
    // An exact comparison: a new bullet skin in the table has to be added here. It does not stop
    // the test, so the skins found are still checked one by one.
    EXPECT_EQ(skins, (std::set<std::string>{"arrow", "bullet_warlock", "cannon", "spear"}));
    for (const std::string& skin : skins) {
        SCOPED_TRACE(skin);
        Engine::GameObject* bullet = Make("prefab/battle", skin);
        ASSERT_NE(bullet, nullptr);
        auto* mover = bullet->getComponent<HotFix_Common::ProjectileMover>();
        auto* body = bullet->getComponent<Engine::Rigidbody>();
        ASSERT_NE(mover, nullptr);
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->useGravity);
        EXPECT_EQ(body->collisionDetectionMode, Engine::Rigidbody::CollisionDetectionMode::ContinuousSpeculative);
        EXPECT_EQ(mover->hit, skin + "_hit");
        EXPECT_EQ(mover->flash, skin + "_flash");
        // Loads by the name the mover carries, as the game data would lead to it.
        Engine::GameObject* hit = Make("prefab/battle", mover->hit);
        ASSERT_NE(hit, nullptr);
        EXPECT_NE(hit->getComponent<HotFix_Common::BulletHitViewCache>(), nullptr);
        EXPECT_NE(hit->getComponent<Engine::ParticleSystem>(), nullptr);
        Engine::GameObject* flash = Make("prefab/battle", mover->flash);
        ASSERT_NE(flash, nullptr);
        EXPECT_NE(flash->getComponent<Engine::ParticleSystem>(), nullptr);
    }
    EXPECT_TRUE(Make("prefab/battle", "cannon")->getComponent<HotFix_Common::ProjectileMover>()->UseCurve);
}

TEST_F(BulletKitTest, TheHealEffectsCarryTheirSizeModifier)
{
    for (const char* name : {"huixue-1", "huixue-2", "huixue-3"}) {
        SCOPED_TRACE(name);
        Engine::GameObject* heal = Make("ani/bullets", name);
        ASSERT_NE(heal, nullptr);
        EXPECT_NE(heal->getComponent<HotFix_Common::JSCModify>(), nullptr);
    }
}

} // namespace
