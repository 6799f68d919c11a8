/*
 * Resolves the scene's path strings to image handles at start, then waits in update until an SDK
 * manager exists and sets the logos' active flags in a single pass. The locale is read at that
 * moment only, so a later change of language does not switch the logo.
 */
#include "shell/widgets/SplashLogoView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/locale/LocaleManager.h"
#include "services/sdk/SDKManager.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

void SplashLogoView::deserialize(const nlohmann::json& fields)
{
    // Without a "LogoList" field the paths held so far stay; with one they are replaced, not added
    // to.
    const auto it = fields.find("LogoList");
    if (it == fields.end())
        return;
    m_logoPaths.clear();
    for (const auto& path : *it)
        m_logoPaths.push_back(path.get<std::string>());
}

void SplashLogoView::start()
{
    for (const std::string& path : m_logoPaths) {
        Engine::Transform* found = transform().find(path);
        Engine::Image* image = found ? found->gameObject().getComponent<Engine::Image>() : nullptr;
        if (image)
            LogoList.emplace_back(image);
        else
            EngineTools::LogError("SplashLogoView: no logo image at \"" + path + "\" under " + gameObject().name());
    }
}

void SplashLogoView::update()
{
    if (m_inited || !SDKManager::Instance())
        return;
    m_inited = true;
    const std::string shown = "logo-" + LocaleManager::CurrentLocale;
    // A logo destroyed since start gives a null handle and is skipped.
    for (const Engine::Handle<Engine::Image>& logo : LogoList)
        if (Engine::Image* image = logo.get())
            image->gameObject().setActive(image->gameObject().name() == shown);
}
