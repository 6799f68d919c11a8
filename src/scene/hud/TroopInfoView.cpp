/*
 * Builds and refreshes the rows of player heads for two teams. SetTroop copies the template row
 * for the players of a troop, gives each copy its player and, under the enemy parent, registers it
 * with the component that filters rows. From then on each row polls its player's hero for health,
 * gray look and respawn time, while the enemy parent switches whole rows on and off. Player
 * pointers are raw and not owned here, so code that runs after setup asks IsBattlePlayer before
 * following one.
 */
#include "scene/hud/TroopInfoView.h"

#include "scene/detail/PlayerHeadUtils.h"
#include "scene/detail/SceneFind.h"
#include "scene/effect/ChangeImageColor.h"
#include "scene/hud/BattlePlayers.h"
#include "scene/hud/RespawnSeconds.h"
#include "scene/hud/SceneHandCardFace.h"
#include "scene/world/CameraFollow.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

#include <algorithm>
#include <vector>

namespace HotFix_Common {

namespace {

template <class T>
T* Part(Engine::Transform& from, std::string_view path)
{
    Engine::Transform* at = from.find(path);
    return at ? at->gameObject().getComponent<T>() : nullptr;
}

void SetShown(const Engine::Handle<Engine::Text>& label, bool shown)
{
    if (Engine::Text* text = label.get())
        text->gameObject().setActive(shown);
}

} // namespace

// ---- TroopPlayerInfoView ---------------------------------------------------------------

void TroopPlayerInfoView::Bind()
{
    if (m_bBound)
        return;
    // Set before the search, so a part that isn't found is not looked for again. Handles already
    // assigned keep their object; only empty ones are filled by name.
    m_bBound = true;
    Engine::Transform& self = transform();
    if (!slider.alive())
        slider = Part<Engine::Slider>(self, "slider");
    if (!imageHead.alive())
        imageHead = Part<Engine::Image>(self, "imageHead");
    if (!imageFrame.alive())
        imageFrame = Part<Engine::Image>(self, "imageHead/imageFrame");
    if (!txtName.alive())
        txtName = Part<Engine::Text>(self, "txtName");
    if (!LabelRespawnTime.alive())
        LabelRespawnTime = Part<Engine::Text>(self, "LabelRespawnTime");
}

bool TroopPlayerInfoView::PlayerInBattle() const { return IsBattlePlayer(m_player); }

void TroopPlayerInfoView::SetPlayer(Player* player)
{
    Bind();
    m_player = player;
    if (!player)
        return;
    std::vector<ChangeImageColor*> switchers;
    FindAllInChildren<ChangeImageColor>(gameObject(), switchers);
    for (ChangeImageColor* switcher : switchers)
        switcher->SetColor(ColorSide::Blue);
    PlayerHeadUtils::SetHead(imageHead.get(), player->m_avatar, std::to_string(player->m_frame), 0);
    if (Engine::Text* name = txtName.get()) {
        name->setText(player->m_name);
        if (player->m_nPlayerId == UDPManager::Instance().PlayerId())
            name->setColor(kLocalName);
    }
    Engine::Image* head = imageHead.get();
    // The listener is added just once even if the row gets another player later: it reads m_player
    // at click time and so follows the change.
    if (head && !m_bClickBound) {
        m_bClickBound = true;
        auto* button = head->gameObject().getComponent<Engine::Button>();
        if (!button)
            button = head->gameObject().addComponent<Engine::Button>();
        const Engine::Handle<TroopPlayerInfoView> self(this);
        button->addListener([self] {
            TroopPlayerInfoView* row = self.get();
            if (!row || !row->PlayerInBattle())
                return;
            const Player* local = GameData::g_troopManager->LocalPlayer;
            const bool mineAlive = row->m_player->m_hero && !row->m_player->m_hero->bKilled();
            const bool localDead = local && local->m_hero && local->m_hero->bKilled();
            // The camera moves to another hero only while the local hero is dead, and only to a
            // living one. With no local player or hero the click does nothing.
            if (!mineAlive || !localDead)
                return;
            Engine::Runtime* runtime = Engine::Runtime::current();
            Engine::Camera* main = runtime ? runtime->rendering().mainCamera() : nullptr;
            if (auto* follow = main ? main->gameObject().getComponent<CameraFollow>() : nullptr)
                follow->SetPlayer(row->m_player);
        });
    }
    gameObject().setActive(true);
}

void TroopPlayerInfoView::SetHealth(float value)
{
    Engine::Slider* bar = slider.get();
    if (!bar)
        return;
    bar->setValue(value);
    // The kit's slider draws through its fill image.
    if (auto* fill = Part<Engine::Image>(bar->transform(), "Fill"))
        fill->setFillAmount(value);
}

void TroopPlayerInfoView::update()
{
    if (!m_player)
        return;
    // Tested before m_player is followed, since the row can outlive the battle that owns the
    // player. Once dropped, the pointer stays null until the next SetPlayer.
    if (!PlayerInBattle()) {
        m_player = nullptr;
        return;
    }
    const UnitHero* hero = m_player->m_hero.get();
    if (!hero)
        return;
    if (hero->bKilled()) {
        SetHealth(0.0F);
        SetGray();
        // With no respawn frames left the label stays as it was; the path for a living hero hides
        // it.
        if (m_player->m_nRespawnFrame > 0) {
            SetShown(LabelRespawnTime, true);
            if (Engine::Text* label = LabelRespawnTime.get())
                label->setText(RespawnSecondsText(m_player->m_nRespawnFrame));
        }
        return;
    }
    const LockStep::Fix64 full = hero->m_fixOrignalHp;
    // Divided in fixed point and only then turned into a float: 150 of 600 gives 0.25. A full
    // health of zero shows an empty bar instead of dividing by zero.
    SetHealth(full > LockStep::Fix64::Zero ? static_cast<float>(hero->m_fixHp / full) : 0.0F);
    SetShown(LabelRespawnTime, false);
    ClearGray();
}

void TroopPlayerInfoView::SetGray()
{
    m_bGray = true;
    const auto apply = [](TroopPlayerInfoView& row) {
        // Reads m_bGray when it runs, not when the load was asked for: if the hero respawned
        // meanwhile, ClearGray has reset the flag and the late callback applies null instead of
        // graying a living hero.
        const std::shared_ptr<const Engine::Material> gray = row.m_bGray ? SceneHandCardFace::GrayMaterial() : nullptr;
        if (Engine::Image* head = row.imageHead.get())
            head->setMaterial(gray);
        if (Engine::Image* frame = row.imageFrame.get())
            frame->setMaterial(gray);
    };
    if (SceneHandCardFace::GrayMaterial()) {
        apply(*this);
        return;
    }
    Engine::Image* head = imageHead.get();
    if (!head)
        return;
    // One load of the shared material; rows asking meanwhile take it when it is there.
    const Engine::Handle<TroopPlayerInfoView> self(this);
    SimpleLoader::LoadAsync<Engine::Material>(
        ABManager::Materials, "Gray", Engine::Handle<Engine::Object>(head),
        [self, apply](std::shared_ptr<Engine::Material> material) {
            if (!material)
                return;
            if (!SceneHandCardFace::GrayMaterial())
                SceneHandCardFace::GrayMaterial() = std::move(material);
            if (TroopPlayerInfoView* row = self.get())
                apply(*row);
        },
        "Res/");
}

void TroopPlayerInfoView::ClearGray()
{
    m_bGray = false;
    if (Engine::Image* head = imageHead.get())
        head->setMaterial(nullptr);
    if (Engine::Image* frame = imageFrame.get())
        frame->setMaterial(nullptr);
}

// ---- EnemyTroopInfoView ------------------------------------------------------------------

void EnemyTroopInfoView::SetTroop(Troop* troop)
{
    m_troop = troop;
    // Due at once, so the next update filters the rows, which SetPlayer has switched on, without
    // waiting half a second.
    m_fNextUpdate = gameObject().runtime().time().time;
}

void EnemyTroopInfoView::AddPlayerInfoView(TroopPlayerInfoView& view) { m_views.emplace_back(&view); }

void EnemyTroopInfoView::update()
{
    const double now = gameObject().runtime().time().time;
    if (now < m_fNextUpdate)
        return;
    // Advances from the due time, not from now, so the pace doesn't drift and late passes are made
    // up one per frame: due at 10.0 with now at 11.2, three short frames in a row move it to 10.5,
    // 11.0 and 11.5.
    m_fNextUpdate += kUpdateSeconds;
    for (const Engine::Handle<TroopPlayerInfoView>& handle : m_views) {
        TroopPlayerInfoView* row = handle.get();
        if (!row)
            continue;
        const Player* player = row->GetPlayer();
        // The battle check must come before m_hero is read. A row without a current player or a
        // hero counts as not dead and is hidden.
        const bool dead = player && IsBattlePlayer(player) && player->m_hero && player->m_hero->bKilled();
        row->gameObject().setActive(dead);
    }
}

// ---- TroopInfoView -------------------------------------------------------------------------

Engine::GameObject* TroopInfoView::Copy(Engine::GameObject& row, Engine::Transform& parent) const
{
    if (copyRow)
        return copyRow(row, parent);
    static const std::string kBundle = "ui/battle";
    const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(kBundle);
    // The row's object name is the asset key, so renaming the template object changes what is
    // loaded. A missing bundle, asset or template ends in null, and SetTroop skips that player.
    const AssetBundle::Asset* asset = bundle ? bundle->Find(row.name(), AssetKind::ObjectTemplate) : nullptr;
    const std::shared_ptr<ObjectTemplate> made = asset ? ObjectTemplate::FromAsset(*asset) : nullptr;
    return made ? made->Instantiate(&parent) : nullptr;
}

void TroopInfoView::SetTroop(Troop* troop, Engine::Transform* parent)
{
    TroopPlayerInfoView* row = templateRow.get();
    const bool given = troop && row;
    gameObject().setActive(given);
    if (!given || !parent)
        return;
    // The filter component is made on first use and found again later. For the local parent
    // enemies stays null, so those rows are not filtered.
    auto* enemies = parent == EnemyTroop.get() ? parent->gameObject().getComponent<EnemyTroopInfoView>() : nullptr;
    if (parent == EnemyTroop.get() && !enemies)
        enemies = parent->gameObject().addComponent<EnemyTroopInfoView>();
    if (enemies)
        enemies->SetTroop(troop);
    // Rows stack downward from the template's place, one row height apart.
    const auto* templateRect = row->gameObject().getComponent<Engine::RectTransform>();
    // A row 52 high gives a step of 60, placing rows at 0, -60 and -120. Without a RectTransform
    // the step is 0.
    const float step = templateRect ? templateRect->rect().height + 8.0F : 0.0F;
    std::int32_t n = 0;
    for (const auto& player : troop->listPlayer()) {
        // A team's crystal keeper is no player of the strip: no head, no
        // name, no hero.
        if (dynamic_cast<const PlayerCrystal*>(player.get()))
            continue;
        Engine::GameObject* copy = Copy(row->gameObject(), *parent);
        if (!copy)
            continue;
        copy->setName(row->gameObject().name());
        auto* view = copy->getComponent<TroopPlayerInfoView>();
        if (!view)
            view = copy->addComponent<TroopPlayerInfoView>();
        if (auto* rect = copy->getComponent<Engine::RectTransform>())
            rect->setAnchoredPosition({0.0F, -step * static_cast<float>(n)});
        view->SetPlayer(player.get());
        if (enemies)
            enemies->AddPlayerInfoView(*view);
        // Counts rows made, not players passed, so a skipped keeper or a failed copy leaves no gap
        // in the stack.
        ++n;
    }
    // The template is only a pattern. SetPlayer switches each copy on, so the second team's rows
    // still show although the template is hidden by then.
    row->gameObject().setActive(false);
}

} // namespace HotFix_Common
