#pragma once
// sim-float: bullet views take a mover speed and the render fraction
// Test doubles of the bullet views: a pool that hands out recording views at
// once or holds the requests for a later delivery, and a unit view with a
// settable hit point and visibility. The pool is installed in a view set
// (InstalledViews).

#include "InstalledViews.h"

#include "battle/model/bullet/BulletObject.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/view/BulletController.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SkillTest {

class RecordingBulletView : public HotFix_Common::BulletController {
public:
    void Bind(HotFix_Common::BulletObject& bullet) override
    {
        calls.push_back("Bind");
        bound = &bullet;
        flyTo = bullet.GetMoveTarget();
    }
    void BulletStart() override { calls.push_back(std::string("Start") + (bound->CanShowAnimation() ? "" : " ends")); }
    void OnEnd(HotFix_Common::BattleUnitObject* unit) override
    {
        calls.push_back("OnEnd " + (unit ? unit->m_strUniqueId : std::string("none")));
    }
    void Remove() override { calls.push_back("Remove"); }
    void SetMoverSpeed(float speed) override { calls.push_back("MoverSpeed " + std::to_string(speed)); }
    void UpdateRenderPosition(HotFix_Common::RenderFraction) override { calls.push_back("Render"); }
    Engine::GameObject* SceneObject() const override { return sceneObject; }
    void DestroySceneObject() override { calls.push_back("DestroySceneObject"); }

    std::vector<std::string> calls;
    HotFix_Common::BulletObject* bound = nullptr;
    std::optional<Engine::Vector3> flyTo;
    Engine::GameObject* sceneObject = nullptr;
};

class RecordingBulletViews : public HotFix_Common::BulletViewManager {
public:
    RecordingBulletViews() = default;
    RecordingBulletViews(const RecordingBulletViews&) = delete;
    RecordingBulletViews& operator=(const RecordingBulletViews&) = delete;

    void GetBullet(std::string_view skin, std::function<void(HotFix_Common::BulletController&)> callback) override
    {
        requests.emplace_back(skin);
        views.push_back(std::make_unique<RecordingBulletView>());
        views.back()->sceneObject = sceneObject;
        if (deferred)
            held.push_back({views.back().get(), std::move(callback)});
        else
            callback(*views.back());
    }
    void Clear() override { ++clears; }
    // Hands every held request its view, in request order.
    void Deliver()
    {
        auto pending = std::move(held);
        held.clear();
        for (auto& [view, callback] : pending)
            callback(*view);
    }

    bool deferred = false;
    Engine::GameObject* sceneObject = nullptr; // given to every view made
    std::vector<std::string> requests;
    std::vector<std::unique_ptr<RecordingBulletView>> views;
    int clears = 0;

private:
    std::vector<std::pair<RecordingBulletView*, std::function<void(HotFix_Common::BulletController&)>>> held;
};

class PlacedUnitView : public HotFix_Common::UnitController {
public:
    std::optional<Engine::Vector3> ViewPosition() const override { return std::nullopt; }
    void UpdateRenderPosition(const HotFix_Common::BattleUnitObject&, HotFix_Common::RenderFraction) override {}
    bool IsUnitInRender() const override { return inRender; }
    std::optional<Engine::Vector3> HitPoint() const override { return hitPoint; }

    bool inRender = false;
    std::optional<Engine::Vector3> hitPoint;
};

} // namespace SkillTest
