#pragma once
// Keeps a button's image on the current locale's sprite of the same name:
// when it starts it remembers the sprite the image shows and sizes the image
// to it; after every locale change it loads that name from the locale image
// bundle. Only the newest load is applied. An image without a sprite makes
// it inert.

#include "services/locale/LocaleWidgetSupport.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

class LocaleForImageButton : public Engine::Component {
public:
    using OnImageLoadSuccessed = std::function<void()>;

    // Called after each reloaded sprite has been applied.
    OnImageLoadSuccessed onImageLoadSuccessedDelegate;

    void OnLocaleChange();
    [[nodiscard]] const std::string& imageName() const noexcept { return imageSourceName; }

protected:
    void start() override;
    void onDestroy() override;

private:
    std::string imageSourceName;
    Engine::Handle<Engine::Image> _imageSource;
    ServicesDetail::LocaleSpriteReload m_reload;
    ServicesDetail::LocaleRegistration m_registration;
};
