#pragma once
// Shared pieces of the effect components' tests: a small skeleton with side
// skins, a ground slab on the ground layer, and a loader that holds every
// request until the test answers it.

#include "battle/model/unit/SceneBoundObject.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "scene/effect/EffectLoader.h"

#include <deque>
#include <memory>
#include <string>

namespace EffectTest {

// One bone, one slot "body" whose attachment differs per skin; skins
// "default" and, when `sideSkins`, "blue" and "red". Animations "animation"
// (1 s) and "hit" (0.5 s).
inline std::shared_ptr<const Engine::SkeletonData> SideSkeleton(bool sideSkins)
{
    std::string skins = R"("default": {"body": {"body": {"width": 10, "height": 10}}})";
    if (sideSkins)
        skins += R"(, "blue": {"body": {"body": {"width": 20, "height": 10}}},
                      "red": {"body": {"body": {"width": 30, "height": 10}}})";
    const std::string text = R"({"bones": [{"name": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                  {"name": "cape", "bone": "root", "attachment": "body"}],
        "skins": {)" +
        skins + R"(},
        "animations": {"animation": {"bones": {"root": {"rotate": [[0, 0], [1, 90]]}}},
                       "hit": {"bones": {"root": {"rotate": [[0, 0], [0.5, 45]]}}}}})";
    return Engine::SkeletonData::parse(text, sideSkins ? "sided" : "plain", 1.0F);
}

inline Engine::SkeletonAnimation* AddSkeleton(Engine::GameObject& object, bool sideSkins = true)
{
    auto* skeleton = object.addComponent<Engine::SkeletonAnimation>();
    skeleton->setSkeletonData(SideSkeleton(sideSkins));
    return skeleton;
}

// A slab 100 x 2 x 100 whose top is at `top`, on the ground layer (9).
inline Engine::GameObject* Ground(Engine::Runtime& runtime, float top, int layer = 9)
{
    Engine::GameObject* ground = runtime.createObject("Ground");
    ground->setLayer(layer);
    ground->transform().setPosition({0.0F, top - 1.0F, 0.0F});
    ground->addComponent<Engine::BoxCollider>()->size = {100.0F, 2.0F, 100.0F};
    return ground;
}

// Every request waits in a queue until the test answers it.
class HeldEffectLoader final : public HotFix_Common::EffectLoader {
public:
    explicit HeldEffectLoader(Engine::Runtime& runtime) : m_runtime(runtime) {}

    struct Skeleton {
        std::string bundle, name;
        SkeletonCallback callback;
    };
    struct MaterialRequest {
        std::string bundle, name;
        MaterialCallback callback;
    };
    struct TextureRequest {
        std::string bundle, name;
        TextureCallback callback;
    };
    std::deque<Skeleton> skeletons;
    std::deque<MaterialRequest> materials;
    std::deque<TextureRequest> textures;

    void CreateSkeleton(const std::string& bundle, const std::string& name, SkeletonCallback callback) override
    {
        skeletons.push_back({bundle, name, std::move(callback)});
    }
    void LoadMaterial(const std::string& bundle, const std::string& name, MaterialCallback callback) override
    {
        materials.push_back({bundle, name, std::move(callback)});
    }
    void LoadTexture(const std::string& bundle, const std::string& name, TextureCallback callback) override
    {
        textures.push_back({bundle, name, std::move(callback)});
    }

    // Answers the oldest skeleton request with a new object carrying the
    // side skeleton (or none); returns the animation handed over.
    Engine::SkeletonAnimation* AnswerSkeleton(bool sideSkins = true, bool fail = false)
    {
        Skeleton request = std::move(skeletons.front());
        skeletons.pop_front();
        Engine::SkeletonAnimation* made = nullptr;
        if (!fail)
            made = AddSkeleton(*m_runtime.createObject(request.name), sideSkins);
        request.callback(made);
        return made;
    }

private:
    Engine::Runtime& m_runtime;
};

} // namespace EffectTest
