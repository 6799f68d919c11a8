/*
 * Shows pooled numbers, one-off texts and picture tips. Numbers and texts are instantiated through
 * the template loader and put under the map object that was current at the request; if another map
 * has taken its place when they arrive, they are destroyed. Tips live under the canvas and take
 * turns through a flag and a handle, set when a flight starts and cleared by ImageTipsEnd or
 * Clear. The pools hold handles, so an entry may outlast its object and is checked before use.
 */
#include "scene/text/FloatTextUtils.h"

#include "scene/pool/PoolLoader.h"
#include "scene/text/FloatText.h"

#include "battle/core/GameData.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <cmath>

namespace HotFix_Common {

namespace {

// The map's level object while a map is current; none otherwise.
Engine::Handle<Engine::GameObject> MapSceneObject()
{
    // The cast gives null both without a map and for a map of another type, and both cases end in
    // an empty handle.
    const auto* map = dynamic_cast<const MapObject*>(GameData::g_map.get());
    return map ? Engine::Handle<Engine::GameObject>(map->sceneObject) : Engine::Handle<Engine::GameObject>();
}

// Where a template arriving for `map` goes, or none when that map is gone.
Engine::GameObject* StillCurrent(const Engine::Handle<Engine::GameObject>& map)
{
    Engine::GameObject* object = map.get();
    // Being alive is not enough: the old map's object may still exist when another map has become
    // current.
    return object && MapSceneObject().get() == object ? object : nullptr;
}

void SetImageAlpha(Engine::Image& image, float alpha)
{
    // The colour is read back first so that only the alpha changes and any tint is kept.
    Engine::Color c = image.color();
    c.a = alpha;
    image.setColor(c);
}

} // namespace

void FloatTextUtils::SetLoaders(std::shared_ptr<PoolLoader> templates, PictureLoader pictures)
{
    // A null template loader brings back the default at the next use, in Templates, and an empty
    // picture function does the same in ShowImageTips.
    s_templates = std::move(templates);
    s_pictures = std::move(pictures);
}

PoolLoader& FloatTextUtils::Templates()
{
    if (!s_templates)
        s_templates = PoolLoader::Bundles();
    return *s_templates;
}

bool FloatTextUtils::TipsFlying() noexcept { return m_bTipsFlying && s_flyingTip.alive(); }

void FloatTextUtils::Show(const std::string& templateName, std::int32_t amount, const Engine::Vector3& position)
{
    auto [list, made] = m_cacheFloatTexts.try_emplace(templateName);
    // Numbers hang under a map object and can be destroyed with it, so dead handles are dropped
    // before the loop uses the rest.
    std::erase_if(list->second, [](const auto& h) { return !h.alive(); });
    for (const Engine::Handle<FloatText>& text : list->second) {
        if (text->Free()) {
            text->Fly(amount, position);
            return;
        }
    }
    // Taken at the request and not on arrival, so a number asked for on one map cannot appear on
    // the next. With no map current the handle is empty and the instance is destroyed when it
    // arrives.
    const Engine::Handle<Engine::GameObject> map = MapSceneObject();
    Templates().Instantiate(
        TemplateBundle, templateName, [templateName, amount, position, map](Engine::GameObject* instance) {
            if (!instance) {
                EngineTools::LogError("FloatTextUtils: template \"" + templateName + "\" of bundle \"" +
                                      TemplateBundle + "\" not found");
                return;
            }
            Engine::GameObject* parent = StillCurrent(map);
            auto* text = instance->getComponent<FloatText>();
            // A lost map is an ordinary case and is passed over silently; only a template without
            // the component is logged.
            if (!parent || !text) {
                if (!text)
                    EngineTools::LogError("FloatTextUtils: template \"" + templateName + "\" has no FloatText");
                instance->destroy();
                return;
            }
            instance->transform().setParent(&parent->transform(), false);
            // The list is found again by name, because Clear may have emptied the map during the
            // load and a reference to the earlier entry would dangle.
            m_cacheFloatTexts[templateName].emplace_back(text);
            text->Fly(amount, position);
        });
}

void FloatTextUtils::ShowText(const std::string& text, const Engine::Vector3& position, const Engine::Color& colour)
{
    const Engine::Handle<Engine::GameObject> map = MapSceneObject();
    Templates().Instantiate(TemplateBundle, "FloatText", [text, position, colour, map](Engine::GameObject* instance) {
        if (!instance) {
            EngineTools::LogError("FloatTextUtils: template \"FloatText\" of bundle \"" + TemplateBundle +
                                  "\" not found");
            return;
        }
        Engine::GameObject* parent = StillCurrent(map);
        if (!parent) {
            instance->destroy();
            return;
        }
        Engine::Transform& own = instance->transform();
        own.setParent(&parent->transform(), false);
        if (Engine::Transform* label = own.find("Canvas/Text"))
            if (auto* t = label->gameObject().getComponent<Engine::Text>()) {
                t->setText(text);
                t->setColor(colour);
            }
        // Set after the parenting, so that this world position holds under the new parent.
        own.setPosition(position);
        own.setLocalScale({0.5F, 0.5F, 0.5F});
        // Never reused, so it goes once grown; it was left behind for good before.
        const Engine::Handle<Engine::GameObject> self(instance);
        auto sequence = Engine::Tweens::sequence();
        sequence->append(Engine::Tweens::scale(own, 1.0F, 0.5F)->setEase(Engine::Ease::OutQuad));
        sequence->appendCallback([self] {
            if (Engine::GameObject* o = self.get())
                o->destroy();
        });
        sequence->setTarget(&own).setLink(own.lifeToken());
        if (auto* body = instance->getComponent<Engine::Rigidbody>()) {
            body->isKinematic = false;
            body->velocity = {};
            body->addForce(FloatText::RandomForce());
        }
    });
}

void FloatTextUtils::ShowImageTips(const std::string& name)
{
    if (TipsFlying())
        return;
    Engine::Runtime* runtime = Engine::Runtime::current();
    // A quarter of the screen height, rounded down to a whole number: 1080 gives 270 and 750 gives
    // 187.
    const float quarter = std::floor(static_cast<float>(runtime->screen().height()) / 4.0F);
    Engine::GameObject* tip = nullptr;
    // A listed tip already has its picture and size, so only its place, activity and flight are
    // set again below. An entry whose object was destroyed counts as missing.
    if (auto found = m_listTips.find(name); found != m_listTips.end() && found->second.alive()) {
        tip = found->second.get();
    } else {
        Engine::GameObject* canvas = runtime->findObject("Canvas");
        if (!canvas) {
            // Once per run: the model asks again at every refused placement.
            if (s_noCanvasRun != runtime->runId()) {
                s_noCanvasRun = runtime->runId();
                EngineTools::LogError("FloatTextUtils: no \"Canvas\" for the tip \"" + name + "\": tips are not shown");
            }
            return;
        }
        tip = runtime->createObject("Tips_" + name, &canvas->transform());
        tip->setLayer(canvas->layer());
        tip->addComponent<Engine::RectTransform>();
        tip->transform().setLocalScale({0.75F, 0.75F, 0.75F});
        tip->transform().setLocalRotation(Engine::Quaternion::identity());
        auto* image = tip->addComponent<Engine::Image>();
        // Starts transparent, because the flight may begin before the picture has arrived; FlyTip
        // fades it in from here.
        SetImageAlpha(*image, 0.0F);
        const Engine::Handle<Engine::GameObject> self(tip);
        const auto arrived = [self, name](std::shared_ptr<Engine::Sprite> sprite) {
            Engine::GameObject* object = self.get();
            if (!object || !sprite)
                return; // an invisible tip for this flight; the next request makes a new one
            auto* picture = object->getComponent<Engine::Image>();
            picture->setSprite(sprite);
            if (auto* rect = object->getComponent<Engine::RectTransform>())
                rect->setSizeDelta({sprite->rect.width, sprite->rect.height});
            // Listed only once it has a picture, so a tip whose load failed is never reused.
            m_listTips[name] = self;
            SetImageAlpha(*picture, 0.0F);
        };
        if (s_pictures)
            s_pictures(name + ".png", arrived);
        else
            SimpleLoader::LoadSpriteAsync(PictureBundle, name + ".png", Engine::Handle<Engine::Object>(tip), arrived);
    }
    // A reused tip still stands where its last rise ended, so each flight is put back to the same
    // starting height.
    if (auto* rect = tip->getComponent<Engine::RectTransform>())
        rect->setAnchoredPosition({0.0F, quarter});
    tip->transform().setLocalPosition({0.0F, quarter, 0.0F});
    tip->setActive(true);
    FlyTip(*tip);
    m_bTipsFlying = true;
    s_flyingTip = tip;
}

// Builds the flight as one sequence: half a second of fading in, one second of rising and half a
// second of fading out, two seconds in all. Without an image, intervals of the same length keep
// that timing.
void FloatTextUtils::FlyTip(Engine::GameObject& tip)
{
    auto* image = tip.getComponent<Engine::Image>();
    auto* rect = tip.getComponent<Engine::RectTransform>();
    Engine::Transform& own = tip.transform();
    // ImageTipsEnd can be called from outside in mid-flight and does not stop the sequence.
    // Killing it here keeps two flights from moving and fading the same tip.
    Engine::Tweens::kill(&own);
    if (image)
        Engine::Tweens::kill(image);
    // The rise is 20 world units; the canvas lays out in its own units.
    const float parentScale = own.parent() ? own.parent()->lossyScale().y : 1.0F;
    // Under a parent scaled by 0.5 the rise is 40 local units, which is 20 in the world. A scale
    // of zero is taken as 1 to avoid dividing by it.
    const float rise = 20.0F / (parentScale != 0.0F ? parentScale : 1.0F);
    auto sequence = Engine::Tweens::sequence();
    if (image)
        sequence->append(Engine::Tweens::fade(*image, 1.0F, 0.5F));
    else
        sequence->appendInterval(0.5F);
    if (rect) {
        const Engine::Handle<Engine::RectTransform> r(rect);
        // Read after ShowImageTips has placed the tip, since the end of the rise is measured from
        // it. It also serves as the current value once the rect is gone.
        const float start = rect->anchoredPosition().y;
        sequence->append(Engine::Tweens::to([r, start] { return r ? r->anchoredPosition().y : start; },
                                            [r](const float& y) {
                                                // Only y is driven; x is read afresh at each step,
                                                // so a change to it during the rise is kept.
                                                if (Engine::RectTransform* t = r.get())
                                                    t->setAnchoredPosition({t->anchoredPosition().x, y});
                                            },
                                            start + rise, 1.0F)
                             ->setEase(Engine::Ease::OutQuad));
    } else {
        // This works on the world position, so the 20 units need no conversion.
        sequence->append(Engine::Tweens::moveY(own, own.position().y + 20.0F, 1.0F)->setEase(Engine::Ease::OutQuad));
    }
    if (image)
        sequence->append(Engine::Tweens::fade(*image, 0.0F, 0.5F));
    else
        sequence->appendInterval(0.5F);
    sequence->appendCallback([] { ImageTipsEnd(); });
    // The sequence is tied to the tip's life, so the callback cannot be counted on when the tip is
    // destroyed in flight; TipsFlying checks the handle for that case.
    sequence->setTarget(&own).setLink(own.lifeToken());
}

void FloatTextUtils::ImageTipsEnd()
{
    for (auto& [name, tip] : m_listTips)
        if (Engine::GameObject* object = tip.get())
            object->setActive(false);
    // The flying tip is not in the list while its picture is loading or after that load failed, so
    // it has to be hidden through its own handle.
    if (Engine::GameObject* flying = s_flyingTip.get())
        flying->setActive(false);
    m_bTipsFlying = false;
    s_flyingTip.reset();
}

void FloatTextUtils::Clear()
{
    // Only handles are dropped; no object is destroyed here. Numbers stay under their map object
    // and tips under the canvas, and a later request for the same name builds a new one.
    m_cacheFloatTexts.clear();
    m_listTips.clear();
    // A tip of the battle that ended cannot hold back those of the next.
    m_bTipsFlying = false;
    s_flyingTip.reset();
}

} // namespace HotFix_Common
