#pragma once
// The splash logo chosen by language: once the SDK manager exists, shows
// exactly the images of LogoList named "logo-" + the current locale and
// hides the others, once.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

#include <vector>

class SplashLogoView final : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::Image>> LogoList;
    bool m_inited = false;

protected:
    void update() override;
};
