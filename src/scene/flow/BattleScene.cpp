/*
 * Puts a battle scene together: component types are registered by name, then camera, canvas, mini
 * map and event system are made, and last the facade goes to a host on the canvas. The order
 * matters: template components are looked up by registered name, the mini map needs both canvas
 * and main camera, and the session gets its views before the setup is moved into the facade. The
 * host then passes its frame updates to the facade, while Start() separately sends the load
 * notification. When the canvas template can't be made, a plain canvas with one line of battle
 * text stands in, without a mini map.
 */
#include "scene/flow/BattleScene.h"

#include "scene/buff/SceneBuffViews.h"
#include "scene/bullet/BulletComponents.h"
#include "scene/cards/CardPlaceAnimationBinder.h"
#include "scene/cards/CurveShot.h"
#include "scene/cards/PlaceAnimation.h"
#include "scene/cards/PlaceCardAnimationManager.h"
#include "scene/cards/PlaceCardAnimationRaceLight.h"
#include "scene/cards/PlaceCardLineView.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/SceneLog.h"
#include "scene/effect/AutoSortingOrder.h"
#include "scene/effect/EffectComponents.h"
#include "scene/flow/UDPDelay.h"
#include "scene/hud/BattleGameTimeUI.h"
#include "scene/hud/BattleHudIndicators.h"
#include "scene/hud/BattlePlaceCardZone.h"
#include "scene/hud/BattlePlayerPlaceZone.h"
#include "scene/hud/TroopInfoView.h"
#include "scene/pool/UnitView.h"
#include "scene/pool/VisibleTrigger.h"
#include "scene/skill/UnitEffectScripts.h"
#include "scene/text/FloatText.h"
#include "scene/unit/ArsenalTowerConfig.h"
#include "scene/unit/ArsenalTowerLight.h"
#include "scene/unit/BattleHeroStrengthProgressBar.h"
#include "scene/unit/DieView.h"
#include "scene/unit/SpawnView.h"
#include "scene/unit/TowerLookAtTarget.h"
#include "scene/unit/TreasureView.h"
#include "scene/unit/TribeTowerView.h"
#include "scene/unit/UnitControllerBase.h"
#include "scene/unit/UpdateAttackDistance.h"
#include "scene/world/CameraFollow.h"
#include "scene/world/MiniMapAttackNoticeView.h"
#include "scene/world/MiniMapCameraSize.h"
#include "scene/world/MiniMapClickAndDrag.h"
#include "scene/world/MiniMapConfig.h"
#include "scene/world/MiniMapRect.h"
#include "scene/world/OnGraphicQualityChanged_FogWar.h"
#include "scene/world/PoisonRingController.h"
#include "scene/world/SceneFogWar.h"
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
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lockstep/Assert.h"
#include "mvc/Facade.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/util/Loom.h"

#include <cstdio>

// Fills the registry that turns a component name into a type. The constructor calls it before it
// makes the canvas, because a template can only get components whose names are known by then.
void RegisterSceneComponents(Engine::ComponentRegistry& registry)
{
    // Each type in the loop is entered twice, for instance as "HotFix_Common.FloatText" and as
    // "FloatText", so a name resolves with or without its namespace. A new scene component belongs
    // inside the loop if both spellings are to work.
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
        // The registered name differs from the class name here: the key is "FogWar" while the type
        // is SceneFogWar. Renaming the class must leave the string alone.
        registry.add<HotFix_Common::SceneFogWar>(prefix + "FogWar");
        registry.add<HotFix_Common::OnGraphicQualityChanged_FogWar>(prefix + "OnGraphicQualityChanged_FogWar");
        registry.add<HotFix_Common::MiniMapClickAndDrag>(prefix + "MiniMapClickAndDrag");
        registry.add<HotFix_Common::MiniMapRect>(prefix + "MiniMapRect");
        registry.add<HotFix_Common::MiniMapAttackNoticeView>(prefix + "MiniMapAttackNoticeView");
        registry.add<HotFix_Common::PoisonRingController>(prefix + "PoisonRingController");
        registry.add<HotFix_Common::UnitView>(prefix + "UnitView");
        registry.add<HotFix_Common::DieView>(prefix + "DieView");
        registry.add<HotFix_Common::SpawnView>(prefix + "SpawnView");
        registry.add<HotFix_Common::VisibleTrigger>(prefix + "VisibleTrigger");
        registry.add<HotFix_Common::TowerLookAtTarget>(prefix + "TowerLookAtTarget");
        registry.add<HotFix_Common::ArsenalTowerLight>(prefix + "ArsenalTowerLight");
        registry.add<HotFix_Common::ArsenalTowerConfig>(prefix + "ArsenalTowerConfig");
        registry.add<HotFix_Common::BattleHeroStrengthProgressBar>(prefix + "BattleHeroStrengthProgressBar");
        registry.add<HotFix_Common::CardPlaceAnimationBinder>(prefix + "CardPlaceAnimationBinder");
        registry.add<HotFix_Common::AutoSortingOrder>(prefix + "AutoSortingOrder");
        registry.add<HotFix_Common::UpdateAttackDistance>(prefix + "UpdateAttackDistance");
        registry.add<HotFix_Common::TribeTowerView>(prefix + "TribeTowerView");
        registry.add<HotFix_Common::TreasureView>(prefix + "TreasureView");
        registry.add<HotFix_Common::DDLHScript>(prefix + "DDLHScript");
        registry.add<HotFix_Common::SanTiScript>(prefix + "SanTiScript");
        registry.add<HotFix_Common::SanTiCollision>(prefix + "SanTiCollision");
        registry.add<HotFix_Common::ChargingStep>(prefix + "ChargingStep");
        registry.add<HotFix_Common::BartizanBowScript>(prefix + "BartizanBowScript");
        registry.add<HotFix_Common::Below>(prefix + "Below");
        registry.add<HotFix_Common::BattleRangeBox>(prefix + "BattleRangeBox");
        registry.add<HotFix_Common::BattleIndicatorLine>(prefix + "BattleIndicatorLine");
        registry.add<HotFix_Common::BattleHelpLinePosition>(prefix + "BattleHelpLinePosition");
        registry.add<HotFix_Common::BattleMapFlag>(prefix + "BattleMapFlag");
        registry.add<HotFix_Common::BattlePlayerLocalSkillCoolDown>(prefix + "BattlePlayerLocalSkillCoolDown");
        registry.add<HotFix_Common::BattleTdStageText>(prefix + "BattleTdStageText");
        registry.add<HotFix_Common::BattlePlayerPlaceZone>(prefix + "BattlePlayerPlaceZone");
        registry.add<HotFix_Common::BattlePlaceCardZone>(prefix + "BattlePlaceCardZone");
        registry.add<HotFix_Common::BattlePlaceCardZoneNextCard>(prefix + "BattlePlaceCardZoneNextCard");
        registry.add<HotFix_Common::TroopInfoView>(prefix + "TroopInfoView");
        registry.add<HotFix_Common::TroopPlayerInfoView>(prefix + "TroopPlayerInfoView");
        registry.add<HotFix_Common::EnemyTroopInfoView>(prefix + "EnemyTroopInfoView");
    }
    // These two are entered under the bare name only, so the prefixed spelling isn't registered
    // for them here.
    registry.add<UDPDelay>("UDPDelay");
    registry.add<HotFix_Common::BattleGameTimeUI>("BattleGameTimeUI");
    HotFix_Common::RegisterEffectComponents(registry);
    HotFix_Common::RegisterBuffComponents(registry);
    HotFix_Common::RegisterBulletComponents(registry);
}

// Passes the frame on to the facade. The null test covers a host that has been added to the canvas
// but not yet given its facade, since the constructor does this in two steps.
void BattleSceneHost::update()
{
    if (facade)
        facade->OnUpdate();
}

void BattleSceneHost::onDestroy()
{
    // The time scale belongs to the runtime and not to the canvas, so a speed set during the
    // battle would outlast it. The reset to normal speed comes first and also runs when there is
    // no facade.
    gameObject().runtime().setTimeScale(1.0F);
    if (facade)
        facade->OnRemove();
}

namespace {

// Loads the bundle, finds the template in it and instantiates it without a parent. Each step
// passes null on to the next, so a missing bundle, a missing asset or an unusable template all end
// in a null result, which the constructor answers with the plain canvas.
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
    // Rebuilds the whole line from GameData at each update, so no count is kept between frames and
    // nothing has to be told when a unit dies.
    void update() override
    {
        // Before the map exists the label keeps its old text. The code below dereferences
        // g_troopManager without a test of its own, so it relies on the manager being there once
        // the map is.
        auto* text = gameObject().getComponent<Engine::Text>();
        if (!text || !HotFix_Common::GameData::g_map)
            return;
        // The size passed to snprintf limits the line to 159 characters and the terminator; a
        // longer list of teams is cut off and can't overrun the buffer.
        char line[160];
        // Game time is fixed point with 4096 raw steps to the second: a raw value of 6144 gives
        // 1.5. The conversion to floating point is for display only and isn't written back to the
        // game state.
        const double t = static_cast<double>(HotFix_Common::GameData::g_fixGameLogicTime.RawValue()) / 4096.0;
        std::string teams;
        for (const HotFix_Common::Troop* troop : HotFix_Common::GameData::g_troopManager->listTroops()) {
            // The treasure troop is no team, so its units would otherwise show up as one more
            // side.
            if (troop->troopId() == HotFix_Common::TroopManager::TreasureTroopId)
                continue;
            // Killed units stay in m_listUnits, so the size of the list would count the dead too;
            // each unit adds 1 only while bKilled() is false.
            int alive = 0;
            for (const auto& p : troop->listPlayer())
                for (const auto& u : p->m_listUnits)
                    alive += u->bKilled() ? 0 : 1;
            // The separator is added only once there is text before it: counts of 12 and 9 give
            // "12 vs 9". A team with nobody left still appears, as 0.
            teams += (teams.empty() ? "" : " vs ") + std::to_string(alive);
        }
        // LocalPlayer can be null, and the line then shows an energy of 0.
        const HotFix_Common::Player* me = HotFix_Common::GameData::g_troopManager->LocalPlayer;
        std::snprintf(line, sizeof line, "t=%.1fs   energy %d   units %s", t, me ? me->Energy() : 0, teams.c_str());
        text->setText(line);
    }
};

// The mini map's layers: its camera draws the ground and the units' mini-map
// boxes, the fog camera the fog plane, the frame camera the camera frame.
constexpr int kFogLayer = 3;
// Layer numbers are used as bit positions in culling masks, so layer 13 is the bit 1U << 13, or
// 8192. BuildMiniMap gives this bit to the frame camera and takes it out of the main camera's
// mask.
constexpr int kMiniMapFrameLayer = 13;
constexpr int kMiniMapBoxLayer = 14;
// The mini-map cameras look straight down from above the frame quad.
constexpr float kMiniMapCameraHeight = 100.0F;

// The camera frame's outline: a ring 12 units across (the frame's measured
// ground extent over 12 is its scale), in the ground plane.
std::shared_ptr<const Engine::Mesh> FrameOutline()
{
    // Half widths of the ring: 6.0 makes it 12 across, and the difference to 5.4 makes a border
    // 0.6 wide. The border grows with the scale, so a measured extent of 24 gives scale 2 and a
    // border of 1.2. Changing the outer value breaks the division by 12.
    constexpr float outer = 6.0F;
    constexpr float inner = 5.4F;
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "MiniMapFrame";
    // Outer corners are 0 to 3 and inner corners 4 to 7 in the same turning order, so the inner
    // partner of corner i is i + 4. The index loop depends on this.
    mesh->vertices = {{-outer, 0, -outer}, {outer, 0, -outer}, {outer, 0, outer}, {-outer, 0, outer},
                      {-inner, 0, -inner}, {inner, 0, -inner}, {inner, 0, inner}, {-inner, 0, inner}};
    // Two floats per vertex, 16 in all, and all at the middle of the texture, so the outline has
    // one even colour.
    mesh->uvs.assign(mesh->vertices.size() * 2, 0.5F);
    for (std::uint32_t side = 0; side < 4; ++side) {
        // Wraps the last side back to the first corner. Side 3 has next 0 and gives the triangles
        // 3, 0, 4 and 3, 4, 7; the four sides make 24 indices.
        const std::uint32_t next = (side + 1) % 4;
        for (const std::uint32_t i : {side, next, next + 4, side, next + 4, side + 4})
            mesh->indices.push_back(i);
    }
    return mesh;
}

// Common set-up of the three mini-map cameras. They share one target texture and are told apart by
// layer mask and depth: map at -30, fog at -20 and frame at -10, so that they draw in that order.
Engine::Camera* MiniMapCamera(Engine::Runtime& runtime, const char* name, Engine::Transform* parent, std::uint32_t mask,
                              float depth, std::shared_ptr<Engine::RenderTexture> target)
{
    Engine::GameObject* object = runtime.createObject(name, parent);
    auto* camera = object->addComponent<Engine::Camera>();
    camera->setOrthographic(true);
    camera->setCullingMask(mask);
    camera->setDepth(depth);
    // The range runs from 1 to 200, and the ground at height 0 lies 100 below the camera, about in
    // the middle, which leaves room for things above and below it.
    camera->setClipPlanes(1.0F, 2.0F * kMiniMapCameraHeight);
    camera->setTargetTexture(std::move(target));
    return camera;
}

} // namespace

// Needs m_canvas and m_camera to be set. It makes the cameras, the shared picture and the frame
// outline, then hands them to the MiniMapConfig on the canvas's "miniMap" object.
void BattleScene::BuildMiniMap()
{
    // A canvas without this child, such as the plain one, gets no mini map, and the return comes
    // before any camera is made or the main camera's mask is changed.
    Engine::Transform* image = m_canvas->transform().find("miniMap");
    if (!image)
        return;
    // Its picture: the map from above, the fog over it, the camera frame on top.
    auto target = std::make_shared<Engine::RenderTexture>();
    // The 3:2 shape also sets the image's height further down: an m_fMaxWidth of 300 gives 300 *
    // 320 / 480 = 200.
    target->width = 480;
    target->height = 320;
    target->name = "MiniMap";
    // The map camera moves over the map centre (MiniMapConfig); the fog and
    // frame cameras ride on it.
    Engine::Camera* map = MiniMapCamera(m_runtime, "MiniMapCamera", nullptr,
                                        (1U << HotFix_Common::kGroundLayer) | (1U << kMiniMapBoxLayer), -30.0F, target);
    Engine::Transform& eye = map->transform();
    eye.setPosition({0.0F, kMiniMapCameraHeight, 0.0F});
    // A quarter turn about x points the camera straight down. The other two cameras are its
    // children and need no rotation of their own.
    eye.setRotation(Engine::Quaternion::euler(90.0F, 0.0F, 0.0F));
    map->setBackgroundColor({0.05F, 0.06F, 0.08F, 1.0F});
    Engine::Camera* fog = MiniMapCamera(m_runtime, "MiniMapFogCamera", &eye, 1U << kFogLayer, -20.0F, target);
    // Clearing depth alone keeps the map already drawn in the shared texture; a colour clear here
    // would wipe it. The frame camera does the same for map and fog.
    fog->setClearFlags(Engine::CameraClear::DepthOnly);
    Engine::Camera* frame =
        MiniMapCamera(m_runtime, "MiniMapRectCamera", &eye, 1U << kMiniMapFrameLayer, -10.0F, target);
    frame->setClearFlags(Engine::CameraClear::DepthOnly);
    // The main camera leaves the frame to the mini map.
    m_camera->setCullingMask(m_camera->cullingMask() & ~(1U << kMiniMapFrameLayer));

    // The outline has no parent, so it doesn't move along with the mini-map cameras as they do
    // with each other.
    Engine::GameObject* quad = m_runtime.createObject("MiniMapRect");
    quad->setLayer(kMiniMapFrameLayer);
    auto* outline = quad->addComponent<Engine::MeshRenderer>();
    outline->setMesh(FrameOutline());
    auto* rect = quad->addComponent<HotFix_Common::MiniMapRect>();
    // The main camera's own offset from its rig: the measurement sees what
    // the battle sees over the middle of the map.
    rect->measureOffset = m_camera->transform().localPosition();

    // A template may already carry a MiniMapConfig with its own values; that one is kept, and a
    // new one is added only when there is none.
    auto* config = image->gameObject().getComponent<HotFix_Common::MiniMapConfig>();
    if (!config)
        config = image->gameObject().addComponent<HotFix_Common::MiniMapConfig>();
    // The image keeps the picture's proportions (those of the kit's maps).
    config->m_fMaxHeight = config->m_fMaxWidth * static_cast<float>(target->height) / static_cast<float>(target->width);
    config->MiniMapCamera = &eye;
    config->MiniMapFogCamera = fog;
    config->MiniMapRectCamera = frame;
    // The picture is optional: without a RawImage the cameras still render, but the texture isn't
    // shown here.
    if (auto* picture = image->gameObject().getComponent<Engine::RawImage>())
        picture->setRenderTexture(target);
}

// Runs the set-up in a fixed order and leaves the battle ready for Start(). The runtime is held by
// reference and must outlive the scene.
BattleScene::BattleScene(Engine::Runtime& runtime, BattleSetup setup, const BattleHostMaker& hostMaker)
    : m_runtime(runtime)
{
    RegisterSceneComponents(runtime.componentRegistry());
    // What other threads hand the scene (GAME_START from the UDP receive
    // thread) reaches it through the main-thread dispatcher.
    Loom::Initialize();
    // The camera rig: only the rig moves; the camera keeps its offset, looking
    // down on the ground at 50 degrees.
    Engine::GameObject* rig = runtime.createObject("CameraRig");
    Engine::GameObject* eye = runtime.createObject("Main Camera", &rig->transform());
    // The offset fits the tilt: 10 up and 8.4 back is a slope of about 50 degrees, so the middle
    // of the view meets the ground at the rig's own position. Height, distance and angle must be
    // changed together.
    eye->transform().setLocalPosition({0.0F, 10.0F, -8.4F});
    eye->transform().setLocalRotation(Engine::Quaternion::euler(50.0F, 0.0F, 0.0F));
    m_camera = eye->addComponent<Engine::Camera>();
    m_camera->setMain(true);
    m_camera->setOrthographic(true);
    m_camera->setCullingMask(~(1U << HotFix_Common::kMiniMapLayer));
    m_camera->setBackgroundColor({0.16F, 0.2F, 0.16F, 1.0F});
    m_follow = eye->addComponent<HotFix_Common::CameraFollow>();
    // The callback below is static and may be called after the camera is gone, so it captures a
    // handle and tests it instead of holding a plain pointer.
    const Engine::Handle<HotFix_Common::CameraFollow> follow(m_follow);
    // Calls for the player already being followed stop here, so SetPlayer runs only on a change.
    HotFix_Common::UnitControllerBase::FollowPlayer = [follow](HotFix_Common::Player* player) {
        if (HotFix_Common::CameraFollow* f = follow.get(); f && f->GetPlayer() != player)
            f->SetPlayer(player);
    };

    m_canvas = InstantiateCanvas(kCanvasBundle, kCanvasTemplate);
    if (m_canvas) {
        // The battle's views, tips and tutorial find the canvas as "Canvas".
        m_canvas->setName("Canvas");
        // The content's canvas names no sprites: its button icons load by
        // bundle name, which needs the bundle manifest. The hot-fix start-up
        // reads it; a caller without it gets it read here (once).
        ABManager& bundles = *ABManager::getInstance();
        // The routine is started and not waited for, so the manifest may still be loading when the
        // constructor goes on.
        if (!bundles.mainManifest)
            bundles.startRoutine(bundles.InitManifest());
    } else {
        // The missing template is logged but doesn't stop the battle: the fallback builds a canvas
        // scaled from 1280 by 720 with a single text label.
        HotFix_Common::LogErrorOnce("BattleScene: template \"" + kCanvasTemplate + "\" of bundle \"" + kCanvasBundle +
                                    "\" not found: the battle runs on a plain canvas");
        m_canvas = runtime.createObject("Canvas");
        m_canvas->addComponent<Engine::RectTransform>();
        m_canvas->addComponent<Engine::Canvas>();
        auto* scaler = m_canvas->addComponent<Engine::CanvasScaler>();
        scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->setReferenceResolution({1280.0F, 720.0F});
        Engine::GameObject* hud = runtime.createObject("hud", &m_canvas->transform());
        auto* rect = hud->addComponent<Engine::RectTransform>();
        // Anchors and pivot all sit at the top left corner, so the position below means 16 to the
        // right of it and 12 down, whatever the screen size.
        rect->setAnchors({0.0F, 1.0F}, {0.0F, 1.0F});
        rect->setPivot({0.0F, 1.0F});
        rect->setAnchoredPosition({16.0F, -12.0F});
        rect->setSizeDelta({700.0F, 40.0F});
        auto* text = hud->addComponent<Engine::Text>();
        text->setFontSize(22);
        text->setColor({0.95F, 0.95F, 0.9F, 1.0F});
        hud->addComponent<BattleHud>();
    }
    BuildMiniMap();
    // An event system already in the runtime is reused, so building the scene doesn't add a second
    // one.
    if (!runtime.findObject("EventSystem"))
        runtime.createObject("EventSystem")->addComponent<Engine::EventSystem>();

    // The views must be complete before the host is made, because setup is moved away there and
    // can't be read afterwards. Setup and session receive pointers into m_views, which ties them
    // to the lifetime of this scene.
    m_views.localPlayer.SetCanvas(m_canvas);
    setup.fog = &m_views.fog;
    m_views.tutorial = setup.tutorial;
    if (setup.session)
        setup.session->InstallViews(m_views.Set());
    // A caller's host must come back with its facade in place, since Mediator() dereferences both
    // without a test.
    if (hostMaker) {
        m_host = hostMaker(*m_canvas, std::move(setup));
        CLIENT_ASSERT(m_host && m_host->HostedFacade(), "the battle host was made without its facade");
    } else {
        // The canvas object carries the host, and the host owns the facade; m_host is only a plain
        // pointer to it.
        auto* host = m_canvas->addComponent<BattleSceneHost>();
        host->facade = std::make_unique<BattleFacade>(m_canvas, std::move(setup));
        m_host = host;
    }
}

// The static callback is cleared first, so no unit can ask this scene to follow a player any more.
// The facade is removed in the body, while m_views, which it may still use, exists; members are
// destroyed only after it.
BattleScene::~BattleScene()
{
    HotFix_Common::UnitControllerBase::FollowPlayer = nullptr;
    if (BattleFacade* facade = m_host ? m_host->HostedFacade() : nullptr)
        facade->OnRemove();
}

// Call it after construction, once the facade is in place. The notification goes through the
// shared Mvc::Facade instance and not through m_host.
void BattleScene::Start() { Mvc::Facade::getInstance().sendNotification(BattleMediator::LOADDER_INIT_SUCCESSED); }
