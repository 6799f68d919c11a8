#include "shell/widgets/SplashLogoView.h"

#include "engine/GameObject.h"
#include "services/locale/LocaleManager.h"
#include "services/sdk/SDKManager.h"

void SplashLogoView::update()
{
    if (m_inited || !SDKManager::Instance())
        return;
    m_inited = true;
    const std::string shown = "logo-" + LocaleManager::CurrentLocale;
    for (const Engine::Handle<Engine::Image>& logo : LogoList)
        if (Engine::Image* image = logo.get())
            image->gameObject().setActive(image->gameObject().name() == shown);
}
