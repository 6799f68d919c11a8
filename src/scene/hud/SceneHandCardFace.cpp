/*
 * Draws one hand card from parts that Bind finds below the slot. Two layouts are handled: one with
 * a mask, level, name and glow, and a compact one with cooldown fills. Handles of the other layout
 * stay empty, so the setters pass over parts that the slot lacks. Sprites and the grey material
 * arrive asynchronously, while the delayed show is counted down in update.
 */
#include "scene/hud/SceneHandCardFace.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

namespace HotFix_Common {

namespace {

template <class T>
T* Part(Engine::Transform& under, std::string_view path)
{
    Engine::Transform* at = under.find(path);
    return at ? at->gameObject().getComponent<T>() : nullptr;
}

} // namespace

// Returns a reference to one pointer shared by all faces, so the first finished load fills it for
// every card. It is null until then.
std::shared_ptr<const Engine::Material>& SceneHandCardFace::GrayMaterial()
{
    static std::shared_ptr<const Engine::Material> gray;
    return gray;
}

void SceneHandCardFace::Bind()
{
    // The scale is taken before the early returns, so Bounce has its resting size even when the
    // slot lacks its parts.
    m_scale = transform().localScale();
    Engine::Transform* root = transform().findChild("root");
    if (!root)
        return;
    Engine::Transform* detail = root->findChild("cardDetail");
    if (!detail)
        return;
    m_root = &root->gameObject();
    // The presence of "Mask" selects the layout and with it the path of the picture:
    // "Mask/imgHead" or "imgHead".
    m_hasMask = detail->findChild("Mask") != nullptr;
    m_energy = Part<Engine::Image>(*detail, "imgEnergy");
    m_bg = Part<Engine::Image>(*detail, "imgBg");
    if (m_hasMask) {
        m_picture = Part<Engine::Image>(*detail, "Mask/imgHead");
        m_glow = Part<Engine::Image>(*detail, "Mask/Glow");
        m_level = Part<Engine::Image>(*detail, "imgLevel");
        m_name = Part<Engine::Text>(*detail, "lblName");
    } else {
        m_picture = Part<Engine::Image>(*detail, "imgHead");
        m_cd = Part<Engine::Image>(*detail, "cd");
        m_bgCd = Part<Engine::Image>(*detail, "imgBg/bgCd");
    }
}

void SceneHandCardFace::update()
{
    if (m_showIn < 0.0F)
        return;
    // A delay of 0.05 s with frames of 0.02 s passes 0.03 and 0.01 and shows the root at -0.01, on
    // the third frame.
    m_showIn -= gameObject().runtime().time().deltaTime;
    if (m_showIn < 0.0F)
        SetRootActive(true);
}

void SceneHandCardFace::Bounce()
{
    Engine::Transform& own = transform();
    // A bounce still running is stopped first, so two sequences do not pull at the same scale.
    // Both steps aim at multiples of m_scale, not at the current scale, so quick taps cannot
    // shrink the card for good.
    Engine::Tweens::kill(&own);
    auto sequence = Engine::Tweens::sequence();
    sequence->append(Engine::Tweens::scale(own, m_scale * 0.8F, 0.1F));
    sequence->append(Engine::Tweens::scale(own, m_scale, 0.1F));
    // The target is what lets the next kill find this sequence, and the link ties it to the life
    // of the transform.
    sequence->setTarget(&own).setLink(own.lifeToken());
}

void SceneHandCardFace::SetRootActive(bool active)
{
    // An explicit show or hide cancels a pending delayed show, which would otherwise reactivate a
    // root hidden in the meantime.
    m_showIn = -1.0F;
    if (Engine::GameObject* root = m_root.get())
        root->setActive(active);
}

bool SceneHandCardFace::RootActive() const
{
    const Engine::GameObject* root = m_root.get();
    return root && root->activeSelf();
}

// Null for a part the layout lacks, such as Level on a compact card; LoadSprite and ClearSprite
// then do nothing.
Engine::Image* SceneHandCardFace::ImageOf(Image image) const
{
    switch (image) {
    case Image::Energy:
        return m_energy.get();
    case Image::Background:
        return m_bg.get();
    case Image::Picture:
        return m_picture.get();
    case Image::Level:
        return m_level.get();
    }
    return nullptr;
}

void SceneHandCardFace::LoadSprite(Image image, std::string_view bundle, std::string name)
{
    Engine::Image* target = ImageOf(image);
    if (!target)
        return;
    Engine::Handle<Engine::Image> handle(target);
    SimpleLoader::LoadSpriteAsync(
        std::string(bundle), name, Engine::Handle<Engine::Object>(target),
        [handle](std::shared_ptr<Engine::Sprite> sprite) {
            if (Engine::Image* alive = handle.get())
                alive->setSprite(std::move(sprite));
        },
        ".png");
}

void SceneHandCardFace::ClearSprite(Image image)
{
    if (Engine::Image* target = ImageOf(image))
        target->setSprite(nullptr);
}

void SceneHandCardFace::SetName(std::int32_t cardId)
{
    if (Engine::Text* name = m_name.get())
        name->setText(std::to_string(cardId));
}

void SceneHandCardFace::SetGlow(Engine::Color colour)
{
    if (Engine::Image* glow = m_glow.get())
        glow->setColor(colour);
}

void SceneHandCardFace::SetFill(float cd, float bgCd)
{
    if (Engine::Image* image = m_cd.get())
        image->setFillAmount(cd);
    if (Engine::Image* image = m_bgCd.get())
        image->setFillAmount(bgCd);
}

void SceneHandCardFace::SetGray(bool gray)
{
    // The wish is stored before any load starts. If grey is asked for and withdrawn while the
    // material loads, the late ApplyGray reads m_gray as false and leaves the card ungreyed.
    m_gray = gray;
    if (!gray || GrayMaterial()) {
        ApplyGray();
        return;
    }
    Engine::Image* picture = m_picture.get();
    if (!picture)
        return;
    // The callback uses this, so it first asks the handle whether the face still lives.
    Engine::Handle<Engine::Component> self(this);
    SimpleLoader::LoadAsync<Engine::Material>(
        ABManager::Materials, "Gray", Engine::Handle<Engine::Object>(picture),
        [self, this](std::shared_ptr<Engine::Material> material) {
            if (!self.alive() || !material)
                return;
            GrayMaterial() = std::move(material);
            ApplyGray();
        },
        "Res/");
}

void SceneHandCardFace::ApplyGray()
{
    // Without grey, null is passed, which takes the grey material off both the picture and the
    // energy image.
    const std::shared_ptr<const Engine::Material> material = m_gray ? GrayMaterial() : nullptr;
    if (Engine::Image* image = m_picture.get())
        image->setMaterial(material);
    if (Engine::Image* image = m_energy.get())
        image->setMaterial(material);
}

// Only starts the countdown and does not hide the root. A new call replaces the old delay, and a
// negative value cancels it.
void SceneHandCardFace::DelayShow(float seconds) { m_showIn = seconds; }

} // namespace HotFix_Common
