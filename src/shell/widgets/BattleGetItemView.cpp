/*
 * Fills one reward cell and picks which of two images receives the item picture. The amount, glow
 * and particles are set in both cases; showFlow then decides between Icon and the alternative
 * cell, and the one not used is switched off.
 */
#include "shell/widgets/BattleGetItemView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "services/assets/SimpleLoader.h"

namespace {

const std::string kItemImages = "images/items";

void loadInto(const std::string& icon, Engine::Image* image)
{
    if (!image)
        return;
    // The picture arrives later, so the image is looked up again through a handle; if it is gone
    // or the load failed, nothing changes.
    SimpleLoader::LoadSpriteAsync(kItemImages, icon, Engine::Handle<Engine::Object>(image),
                                  [target = Engine::Handle<Engine::Image>(image)](auto sprite) {
                                      if (Engine::Image* img = target.get(); img && sprite)
                                          img->setSprite(std::move(sprite));
                                  });
}

} // namespace

void BattleGetItemView::ShowItem(const std::string& icon, std::int32_t amount, bool showFlow, bool showFx)
{
    if (Engine::MeshText* label = Amount.get())
        label->setText(std::to_string(amount));
    if (Engine::GameObject* glow = Glow.get())
        glow->setActive(showFlow);
    if (Engine::GameObject* fx = Fx.get())
        fx->setActive(showFx);
    if (showFlow) {
        loadInto(icon, Icon.get());
        if (Engine::Transform* cell = item.get())
            cell->gameObject().setActive(false);
        return;
    }
    // A missing cell, child or image ends as a null target, which loadInto ignores; the parts of
    // the other layout are hidden regardless.
    Engine::Transform* cell = item.get();
    Engine::Transform* picture = cell ? cell->findChild("imgItem") : nullptr;
    loadInto(icon, picture ? picture->gameObject().getComponent<Engine::Image>() : nullptr);
    if (Engine::Image* image = Icon.get())
        image->gameObject().setActive(false);
    if (Engine::GameObject* back = backgroundImage.get())
        back->setActive(false);
}
