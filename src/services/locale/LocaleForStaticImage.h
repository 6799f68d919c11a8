#pragma once
// Keeps an image on the current locale's sprite of the same (or a given)
// name. When created it remembers the sprite the image shows, sizes the image
// to it unless `DisableNativeSize`, and with `ReloadImageOnAwake` loads the
// locale's sprite at once; after every locale change it loads it again. Only
// the newest load is applied. An image without a sprite makes it inert.
// Template fields: "DisableNativeSize", "ReloadImageOnAwake".

#include "services/locale/LocaleWidgetSupport.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

class LocaleForStaticImage : public Engine::Component {
public:
    using OnImageLoadSuccessed = std::function<void()>;

    bool DisableNativeSize = false;
    bool ReloadImageOnAwake = false;
    OnImageLoadSuccessed onImageLoadSuccessedDelegate;

    // Ignored while the image shows no sprite.
    void UpdateImageName(const std::string& name);
    void OnLocaleChange();
    void deserialize(const nlohmann::json& fields) override;
    [[nodiscard]] const std::string& imageName() const noexcept { return imageSourceName; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::string imageSourceName;
    Engine::Handle<Engine::Image> _image;
    ServicesDetail::LocaleSpriteReload m_reload;
    ServicesDetail::LocaleRegistration m_registration;
};
