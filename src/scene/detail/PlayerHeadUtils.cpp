/*
 * Finds the head and frame images of a card, requests their sprites and applies each one when it
 * arrives. Head and frame are separate requests, so either may come first or fail without holding
 * back the other. Both public entry points share the same two load helpers and differ in how they
 * find the images and which names they skip. The ladder badge takes another route: it is filled by
 * a script method looked up by name at run time.
 */
#include "scene/detail/PlayerHeadUtils.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/update/InterpreterDomain.h"
#include "services/util/EngineTools.h"

#include <array>

namespace HotFix_Common {

namespace {

// Gives null when the child is absent or carries no Image; LoadFrame accepts that.
Engine::Image* FrameOf(Engine::Image& head)
{
    Engine::Transform* frame = head.transform().findChild("Image");
    return frame ? frame->gameObject().getComponent<Engine::Image>() : nullptr;
}

void LoadHead(Engine::Image& head, const std::string& name)
{
    // The image can be destroyed while the sprite loads; the handle then gives null and the sprite
    // is dropped.
    const Engine::Handle<Engine::Image> target(&head);
    SimpleLoader::LoadSpriteAsync(ABManager::ImagesHead, name, Engine::Handle<Engine::Object>(&head),
                                  [target](std::shared_ptr<Engine::Sprite> sprite) {
                                      if (Engine::Image* image = target.get(); image && sprite)
                                          image->setSprite(std::move(sprite));
                                  });
}

void LoadFrame(Engine::Image& head, const Engine::Handle<Engine::Image>& frameImage, const std::string& frame)
{
    SimpleLoader::LoadSpriteAsync(ABManager::ImagesHead, "frame_" + frame, Engine::Handle<Engine::Object>(&head),
                                  [frameImage](std::shared_ptr<Engine::Sprite> sprite) {
                                      Engine::Image* image = frameImage.get();
                                      // A failed load leaves the frame as it was, hidden or
                                      // showing its earlier sprite.
                                      if (!image || !sprite)
                                          return;
                                      // The order matters: SetNativeSize reads the sprite just
                                      // set, and the frame is shown once picture and size agree,
                                      // so no stale frame flashes up.
                                      image->setSprite(std::move(sprite));
                                      PlayerHeadUtils::SetNativeSize(*image);
                                      image->gameObject().setActive(true);
                                  });
}

} // namespace

void PlayerHeadUtils::SetNativeSize(Engine::Image& image)
{
    const auto& sprite = image.sprite();
    // An image without a sprite or a rectangle keeps its size. A sprite of 128 by 64 pixels gives
    // a size delta of {128, 64}.
    if (Engine::RectTransform* rect = image.rectTransform(); sprite && rect)
        rect->setSizeDelta({sprite->rect.width, sprite->rect.height});
}

void PlayerHeadUtils::SetHead(Engine::Image* head, const std::optional<std::string>& headName,
                              const std::optional<std::string>& frame, std::int32_t /*vip*/)
{
    if (!head)
        return;
    // An empty name names no picture (a seat without an avatar).
    if (headName && !headName->empty())
        LoadHead(*head, *headName);
    // If the head has no frame child the handle is empty, and the loaded sprite is dropped in the
    // callback.
    if (frame)
        LoadFrame(*head, Engine::Handle<Engine::Image>(FrameOf(*head)), *frame);
}

void PlayerHeadUtils::Set(Engine::GameObject* card, const std::optional<std::string>& headName,
                          const std::string& frame, std::int32_t /*vip*/)
{
    if (!card)
        return;
    Engine::Transform* at = card->transform().find("imgHead");
    Engine::Image* head = at ? at->gameObject().getComponent<Engine::Image>() : nullptr;
    // The head image is needed for the frame too, because LoadFrame passes it to the loader;
    // without it neither picture is requested.
    if (!head)
        return;
    if (headName && *headName != "0")
        LoadHead(*head, *headName);
    Engine::Transform* frameAt = card->transform().find("imgHead/Image");
    if (Engine::Image* frameImage = frameAt ? frameAt->gameObject().getComponent<Engine::Image>() : nullptr)
        LoadFrame(*head, Engine::Handle<Engine::Image>(frameImage), frame);
}

void PlayerHeadUtils::SetLadderBadge(Engine::GameObject* badge, std::int32_t arenaLadder, std::int32_t adventure,
                                     std::int32_t arenaLevel)
{
    // Domain, type and method are looked up on each call, so nothing is held here that could
    // outlast a change of domain.
    InterpreterDomain* domain = InterpreterDomain::shared();
    if (!domain) {
        EngineTools::LogError("PlayerHeadUtils: no hot-fix domain for the ladder badge");
        return;
    }
    const InterpreterType* type = domain->findType("HotFix_Common.LadderAdUtils");
    if (!type) {
        // The rest of the card is still filled: only the badge is missing.
        EngineTools::LogError("PlayerHeadUtils: the hot-fix assembly has no HotFix_Common.LadderAdUtils");
        return;
    }
    // The method is matched by name and parameter count, so the 4 has to agree with the size of
    // the argument array below.
    const InterpreterMethod* set = domain->getMethod(*type, "Set", 4);
    if (!set)
        return;
    // The arguments are passed by position: badge, arena ladder, adventure, arena level. A
    // different order would still run, since three of them are plain integers.
    const std::array<ScriptValue, 4> args{ScriptValue(badge), ScriptValue(arenaLadder), ScriptValue(adventure),
                                          ScriptValue(arenaLevel)};
    try {
        // Set is static, so an empty value stands in the place of the instance.
        domain->invoke(*set, ScriptValue(), args);
    } catch (const ScriptError& e) {
        // A script error ends here, so the caller can go on filling the card.
        EngineTools::LogError(std::string("PlayerHeadUtils: LadderAdUtils.Set: ") + e.what());
    }
}

} // namespace HotFix_Common
