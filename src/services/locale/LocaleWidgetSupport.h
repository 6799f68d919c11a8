#pragma once
// Shared by the localised widgets: finding their labels and image, the
// sprite name an image shows, native sizing, the registration in the
// locale-change list, and the sprite reload of which only the newest request
// is applied.

#include "services/assets/SimpleLoader.h"
#include "services/locale/LocaleManager.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ServicesDetail {

// The first text label of the object that is not a mesh text.
inline Engine::Text* plainTextOf(const Engine::GameObject& object)
{
    for (Engine::Text* text : object.getComponents<Engine::Text>())
        if (dynamic_cast<Engine::MeshText*>(text) == nullptr)
            return text;
    return nullptr;
}

// The name of the sprite an image shows (its texture's name); empty without one.
inline std::string spriteNameOf(const Engine::Image& image)
{
    const auto& sprite = image.sprite();
    return sprite && sprite->texture ? sprite->texture->name() : std::string();
}

inline void setNativeSize(Engine::Image& image)
{
    const auto& sprite = image.sprite();
    Engine::RectTransform* rect = image.rectTransform();
    if (sprite && rect != nullptr)
        rect->setSizeDelta({sprite->rect.width, sprite->rect.height});
}

// A registration in LocaleManager::onLocaleChangeDelegate that ends with its owner.
class LocaleRegistration {
public:
    LocaleRegistration() = default;
    LocaleRegistration(const LocaleRegistration&) = delete;
    LocaleRegistration& operator=(const LocaleRegistration&) = delete;
    ~LocaleRegistration() { release(); }

    void add(std::function<void()> callback)
    {
        release();
        m_handle = LocaleManager::onLocaleChangeDelegate.add(std::move(callback));
    }
    void release()
    {
        if (m_handle != 0)
            LocaleManager::onLocaleChangeDelegate.remove(m_handle);
        m_handle = 0;
    }
    [[nodiscard]] bool registered() const noexcept { return m_handle != 0; }

private:
    LocaleChangeDelegate::Handle m_handle = 0;
};

// Loads the sprite `name` of the current locale's image bundle for `owner`;
// `apply` gets it only when it is the newest request of this reloader and
// `owner` is still there. A sprite that fails to load is not applied.
class LocaleSpriteReload {
public:
    static inline const std::string Bundle = "locale/images";

    void load(Engine::Handle<Engine::Object> owner, const std::string& name,
              std::function<void(std::shared_ptr<Engine::Sprite>)> apply)
    {
        const std::uint64_t request = ++*m_latest;
        std::weak_ptr<std::uint64_t> latest = m_latest;
        SimpleLoader::LoadSpriteAsync(
            Bundle, name, owner, [latest, request, apply = std::move(apply)](std::shared_ptr<Engine::Sprite> sprite) {
                const auto newest = latest.lock();
                if (!newest || *newest != request || !sprite)
                    return;
                apply(std::move(sprite));
            });
    }

private:
    std::shared_ptr<std::uint64_t> m_latest = std::make_shared<std::uint64_t>(0);
};

} // namespace ServicesDetail
