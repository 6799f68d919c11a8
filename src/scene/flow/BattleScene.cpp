#include "scene/flow/BattleScene.h"

#include "scene/cards/CurveShot.h"
#include "scene/cards/PlaceAnimation.h"
#include "scene/cards/PlaceCardAnimationManager.h"
#include "scene/cards/PlaceCardAnimationRaceLight.h"
#include "scene/cards/PlaceCardLineView.h"
#include "scene/detail/SceneLog.h"
#include "scene/flow/UDPDelay.h"
#include "scene/text/FloatText.h"
#include "scene/unit/MarkerUnitView.h"
#include "scene/world/CameraFollow.h"
#include "scene/world/MiniMapCameraSize.h"
#include "scene/world/MiniMapConfig.h"
#include "scene/world/ScreenDrag.h"

#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mvc/Facade.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/util/Loom.h"

#include <cstdio>

void RegisterSceneComponents(Engine::ComponentRegistry& registry)
{
    for (const std::string prefix : {"HotFix_Common.", ""}) {
        registry.add<HotFix_Common::MiniMapCameraSize>(prefix + "MiniMapCameraSize");
        registry.add<HotFix_Common::MiniMapConfig>(prefix + "MiniMapConfig");
        registry.add<HotFix_Common::ScreenDrag>(prefix + "ScreenDrag");
        registry.add<HotFix_Common::CameraFollow>(prefix + "CameraFollow");
        registry.add<HotFix_Common::CurveShot>(prefix + "CurveShot");
        registry.add<HotFix_Common::PlaceAnimation>(prefix + "PlaceAnimation");
        registry.add<HotFix_Common::PlaceCardAnimationManager>(prefix + "PlaceCardAnimationManager");
        registry.add<HotFix_Common::PlaceCardAnimationRaceLight>(prefix + "PlaceCardAnimationRaceLight");
        registry.add<HotFix_Common::PlaceCardLineView>(prefix + "PlaceCardLineView");
        registry.add<HotFix_Common::FloatText>(prefix + "FloatText");
    }
    registry.add<UDPDelay>("UDPDelay");
}

void BattleSceneHost::update()
{
    if (facade)
        facade->OnUpdate();
}

void BattleSceneHost::onDestroy()
{
    gameObject().runtime().setTimeScale(1.0F);
    if (facade)
        facade->OnRemove();
}

namespace {

Engine::GameObject* InstantiateCanvas(const std::string& bundleName, const std::string& name)
{
    const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(bundleName);
    const AssetBundle::Asset* asset = bundle ? bundle->Find(name, AssetKind::ObjectTemplate) : nullptr;
    const std::shared_ptr<ObjectTemplate> made = asset ? ObjectTemplate::FromAsset(*asset) : nullptr;
    return made ? made->Instantiate(nullptr) : nullptr;
}

// The plain canvas's own line at the top: battle time, the local player's
// energy and each team's living units.
class BattleHud final : public Engine::Component {
protected:
    void update() override
    {
        auto* text = gameObject().getComponent<Engine::Text>();
        if (!text || !HotFix_Common::GameData::g_map)
            return;
        char line[160];
        const double t = static_cast<double>(HotFix_Common::GameData::g_fixGameLogicTime.RawValue()) / 4096.0;
        std::string teams;
        for (const HotFix_Common::Troop* troop : HotFix_Common::GameData::g_troopManager->listTroops()) {
            if (troop->troopId() == HotFix_Common::TroopManager::TreasureTroopId)
                continue;
            int alive = 0;
            for (const auto& p : troop->listPlayer())
                for (const auto& u : p->m_listUnits)
                    alive += u->bKilled() ? 0 : 1;
            teams += (teams.empty() ? "" : " vs ") + std::to_string(alive);
        }
        const HotFix_Common::Player* me = HotFix_Common::GameData::g_troopManager->LocalPlayer;
        std::snprintf(line, sizeof line, "t=%.1fs   energy %d   units %s", t, me ? me->Energy() : 0, teams.c_str());
        text->setText(line);
    }
};

} // namespace

BattleScene::BattleScene(Engine::Runtime& runtime, BattleSetup setup) : m_runtime(runtime)
{
    RegisterSceneComponents(runtime.componentRegistry());
    // What other threads hand the scene (GAME_START from the UDP receive
    // thread) reaches it through the main-thread dispatcher.
    Loom::Initialize();
    // The camera rig: only the rig moves; the camera keeps its offset, looking
    // down on the ground at 50 degrees.
    Engine::GameObject* rig = runtime.createObject("CameraRig");
    Engine::GameObject* eye = runtime.createObject("Main Camera", &rig->transform());
    eye->transform().setLocalPosition({0.0F, 10.0F, -8.4F});
    eye->transform().setLocalRotation(Engine::Quaternion::euler(50.0F, 0.0F, 0.0F));
    m_camera = eye->addComponent<Engine::Camera>();
    m_camera->setMain(true);
    m_camera->setOrthographic(true);
    m_camera->setBackgroundColor({0.16F, 0.2F, 0.16F, 1.0F});
    m_follow = eye->addComponent<HotFix_Common::CameraFollow>();
    const Engine::Handle<HotFix_Common::CameraFollow> follow(m_follow);
    HotFix_Common::MarkerUnitView::FollowPlayer = [follow](HotFix_Common::Player* player) {
        if (HotFix_Common::CameraFollow* f = follow.get(); f && f->GetPlayer() != player)
            f->SetPlayer(player);
    };

    m_canvas = InstantiateCanvas(kCanvasBundle, kCanvasTemplate);
    if (m_canvas) {
        // The content's canvas names no sprites: its button icons load by
        // bundle name, which needs the bundle manifest. The hot-fix start-up
        // reads it; a caller without it gets it read here (once).
        ABManager& bundles = *ABManager::getInstance();
        if (!bundles.mainManifest)
            bundles.startRoutine(bundles.InitManifest());
    } else {
        HotFix_Common::LogErrorOnce("BattleScene: template \"" + kCanvasTemplate + "\" of bundle \"" + kCanvasBundle +
                                    "\" not found: the battle runs on a plain canvas");
        m_canvas = runtime.createObject(kCanvasTemplate);
        m_canvas->addComponent<Engine::RectTransform>();
        m_canvas->addComponent<Engine::Canvas>();
        auto* scaler = m_canvas->addComponent<Engine::CanvasScaler>();
        scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->setReferenceResolution({1280.0F, 720.0F});
        Engine::GameObject* hud = runtime.createObject("hud", &m_canvas->transform());
        auto* rect = hud->addComponent<Engine::RectTransform>();
        rect->setAnchors({0.0F, 1.0F}, {0.0F, 1.0F});
        rect->setPivot({0.0F, 1.0F});
        rect->setAnchoredPosition({16.0F, -12.0F});
        rect->setSizeDelta({700.0F, 40.0F});
        auto* text = hud->addComponent<Engine::Text>();
        text->setFontSize(22);
        text->setColor({0.95F, 0.95F, 0.9F, 1.0F});
        hud->addComponent<BattleHud>();
    }
    if (!runtime.findObject("EventSystem"))
        runtime.createObject("EventSystem")->addComponent<Engine::EventSystem>();

    m_views.localPlayer.SetCanvas(m_canvas);
    if (setup.session)
        setup.session->InstallViews(m_views.Set());
    m_host = m_canvas->addComponent<BattleSceneHost>();
    m_host->facade = std::make_unique<BattleFacade>(m_canvas, std::move(setup));
}

BattleScene::~BattleScene()
{
    HotFix_Common::MarkerUnitView::FollowPlayer = nullptr;
    if (m_host && m_host->facade)
        m_host->facade->OnRemove();
}

void BattleScene::Start() { Mvc::Facade::getInstance().sendNotification(BattleMediator::LOADDER_INIT_SUCCESSED); }
