/*
 * Checks the GameUtility helpers that search, change and unload parts of a scene. Each test builds
 * a small object tree with make(), whose numbered Marker components show which object a search
 * reached. Layer changes and scene loads take effect over later frames, so those tests step the
 * engine between the call and the check.
 */
#include "ServicesTestSupport.h"

#include "services/util/GameUtility.h"

#include <stdexcept>

namespace {

struct Marker : Engine::Component {
    int id = 0;
};

class GameUtilityTest : public ServicesTest::EngineFixture {
protected:
    // A marker of 0 means that no Marker is added, so a search that should find an object needs a
    // non-zero number on it.
    Engine::GameObject* make(const char* name, Engine::GameObject* parent = nullptr, int marker = 0)
    {
        Engine::GameObject* o = runtime().createObject(name, parent ? &parent->transform() : nullptr);
        if (marker)
            o->addComponent<Marker>()->id = marker;
        return o;
    }
};

TEST_F(GameUtilityTest, ChildrenByPath)
{
    Engine::GameObject* root = make("Root");
    Engine::GameObject* panel = make("Panel", root);
    make("Title", panel, 7);
    EXPECT_EQ(GameUtility::GetChild(&root->transform(), "Panel"), &panel->transform());
    EXPECT_EQ(GameUtility::GetChild(&root->transform(), "Panel/Missing"), nullptr);
    EXPECT_EQ(GameUtility::GetChild(nullptr, "Panel"), nullptr);
    ASSERT_NE(GameUtility::GetChildComponent<Marker>(&root->transform(), "Panel/Title"), nullptr);
    EXPECT_EQ(GameUtility::GetChildComponent<Marker>(&root->transform(), "Panel/Title")->id, 7);
    EXPECT_EQ(GameUtility::GetChildComponent<Marker>(&root->transform(), "Panel"), nullptr) << "no Marker there";
}

TEST_F(GameUtilityTest, ComponentInChildrenIsDepthFirst)
{
    Engine::GameObject* root = make("Root");
    Engine::GameObject* first = make("First", root);
    make("Grandchild", first, 1);
    make("Second", root, 2);
    // The walk goes Root, First, Grandchild, Second, so it meets 1 before 2. A search level by
    // level would reach Second first and return 2.
    EXPECT_EQ(GameUtility::GetComponentInChildren<Marker>(&root->transform())->id, 1);
    root->addComponent<Marker>()->id = 3;
    EXPECT_EQ(GameUtility::GetComponentInChildren<Marker>(&root->transform())->id, 3) << "itself first";
}

TEST_F(GameUtilityTest, ComponentInParentSkipsItself)
{
    Engine::GameObject* top = make("Top");
    Engine::GameObject* middle = make("Middle", top, 5);
    Engine::GameObject* leaf = make("Leaf", middle, 9);
    EXPECT_EQ(GameUtility::GetComponentInParent<Marker>(&leaf->transform())->id, 5);
    EXPECT_EQ(GameUtility::GetComponentInParent<Marker>(&middle->transform()), nullptr)
        << "carries one itself, but its ancestors do not";
}

TEST_F(GameUtilityTest, SetLayerWaitsThenChangesTheWholeTree)
{
    Engine::GameObject* root = make("Root");
    Engine::GameObject* child = make("Child", root);
    // The two steps of 0.25 s add up to exactly 0.5 s: the child is unchanged after the first and
    // both objects have the layer after the second.
    GameUtility::SetLayer(&root->transform(), 8, 0.5f);
    step(0.25);
    EXPECT_EQ(child->layer(), 0);
    step(0.25);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(child->layer(), 8);

    GameUtility::SetLayer(&root->transform(), 3, 0.0f);
    EXPECT_EQ(root->layer(), 8) << "0 waits for a later frame";
    step();
    EXPECT_EQ(root->layer(), 3);

    GameUtility::SetLayer(&root->transform(), 4, 0.1f);
    root->destroy();
    steps(3); // the root is gone when the routine resumes: nothing happens
    // No step follows, so the exception has to come from the call itself and not from the delayed
    // routine.
    EXPECT_THROW(GameUtility::SetLayer(nullptr, 40, 0.0f), std::invalid_argument);
}

TEST_F(GameUtilityTest, SetChildSceneObjectActiveTouchesDirectChildrenOnly)
{
    Engine::GameObject* root = make("Root");
    Engine::GameObject* a = make("A", root);
    Engine::GameObject* b = make("B", root);
    Engine::GameObject* grandchild = make("G", a);
    GameUtility::SetChildSceneObjectActive(&root->transform(), false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // activeSelf is the object's own flag, so G keeps true although its parent A has been switched
    // off.
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_TRUE(root->activeSelf());
    // A null parent is accepted; the test passes this line when the call returns without throwing.
    GameUtility::SetChildSceneObjectActive(nullptr, true);
}

TEST_F(GameUtilityTest, UnloadOthersKeepsTheNamedScene)
{
    for (const char* name : {"Main", "AlertScene", "GetItemScene"}) {
        engine->loader->addEmptyScene(name);
        runtime().scenes().loadSceneAsync(name, Engine::LoadSceneMode::Additive);
    }
    step();
    ASSERT_EQ(runtime().scenes().sceneCount(), 4u); // with the first, empty scene
    // A name that matches no loaded scene must do no harm; the count of one further down would not
    // hold if Main had been unloaded here.
    GameUtility::UnloadSceneByExist("Nowhere");
    GameUtility::UnloadOthersScene("Main");
    step();
    ASSERT_EQ(runtime().scenes().sceneCount(), 1u);
    EXPECT_EQ(runtime().scenes().sceneAt(0)->name(), "Main");
}

} // namespace
