/*
 * Prepares a banner in two stages. The first update's start binds the parts, fills and places the
 * text, and requests the picture if there is one. Setting bshow then hands over to update, which
 * shows the banner and retries each frame until the text has a height to size the background by.
 */
#include "shell/widgets/PromptView.h"

#include "shell/data/PromptData.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

namespace {
const std::string kItemImages = "images/items";
}

float PromptView::BannerHeight(float textHeight, bool picture) noexcept
{
    // A text 30 high gives 50 without a picture and 65 with one; a text 60 high gives 80 either
    // way.
    float h = textHeight + 20.0f;
    if (h < 65.0f && picture)
        h = 65.0f;
    return h;
}

void PromptView::start()
{
    Engine::Transform* text = transform().find("promptBg/t_text");
    Engine::Transform* image = transform().find("promptBg/t_img");
    Engine::Transform* back = transform().find("promptBg");
    t = text ? text->gameObject().getComponent<Engine::Text>() : nullptr;
    img = image ? image->gameObject().getComponent<Engine::Image>() : nullptr;
    bg = back ? &back->gameObject() : nullptr;
    // All three parts are needed. On this exit bshow is still false, so update never touches the
    // banner.
    if (!t || !img || !bg) {
        EngineTools::LogError("PromptView on \"" + gameObject().name() +
                              "\": needs promptBg with t_text (text) and t_img (image)");
        t.reset();
        return;
    }
    const PromptData& data = *PromptData::Instance();
    // The text goes in before the width is set and the fitter runs, since the fitted height
    // depends on both.
    t->setText(data.text);
    bg->setActive(false);
    m_picture = !data.url.empty();
    auto* textRect = t->gameObject().getComponent<Engine::RectTransform>();
    const float x = m_picture ? kTextXPicture : kTextXPlain;
    const float width = m_picture ? kTextWidthPicture : kTextWidthPlain;
    if (textRect) {
        Engine::Vector3 local = textRect->transform().localPosition();
        local.x = x;
        textRect->transform().setLocalPosition(local);
        // Only the width is set; the height is passed back unchanged, as update reads it to size
        // the banner.
        textRect->setSizeDelta({width, textRect->sizeDelta().y});
    }
    if (!m_picture) {
        img->gameObject().setActive(false);
        // The height the fitter gives the text at its new width, at once.
        if (auto* fitter = t->gameObject().getComponent<Engine::ContentSizeFitter>())
            fitter->setLayoutNow();
    } else {
        img->gameObject().setActive(true);
        // The sprite may arrive after the image is gone or fail to load, so the callback checks
        // both and otherwise leaves the image as it was.
        SimpleLoader::LoadSpriteAsync(kItemImages, data.url, Engine::Handle<Engine::Object>(img),
                                      [target = Engine::Handle<Engine::Image>(img)](auto sprite) {
                                          if (Engine::Image* image = target.get(); image && sprite)
                                              image->setSprite(std::move(sprite));
                                      });
    }
    // Set last, once every part is bound and filled, because update does nothing without it.
    bshow = true;
}

void PromptView::update()
{
    if (!bshow)
        return;
    Engine::Text* text = t.get();
    Engine::GameObject* back = bg.get();
    // The handles turn null when their objects are destroyed, and clearing bshow stops the polling
    // for good.
    if (!text || !back) {
        bshow = false;
        return;
    }
    auto* textRect = text->gameObject().getComponent<Engine::RectTransform>();
    auto* backRect = back->getComponent<Engine::RectTransform>();
    // A height of 0 means the text has not been laid out yet. bshow then stays true and the next
    // frame tries again.
    if (textRect && backRect && textRect->sizeDelta().y > 0.0f) {
        backRect->setSizeDelta({backRect->sizeDelta().x, BannerHeight(textRect->sizeDelta().y, m_picture)});
        bshow = false;
    }
    // Also runs while the height is still awaited, so the banner can appear at its old size first.
    back->setActive(true);
}
