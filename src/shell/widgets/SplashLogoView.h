#pragma once
// The splash logo chosen by language: once the SDK manager exists, shows
// exactly the images of LogoList named "logo-" + the current locale and
// hides the others, once. The scene sets LogoList as paths of objects
// below the view ("LogoList": ["logo-en-us", ...]), bound when it starts.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

class SplashLogoView final : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::Image>> LogoList;
    bool m_inited = false;

    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;
    void update() override;

private:
    std::vector<std::string> m_logoPaths;
};
