#pragma once
// A text label that shows the application and resource versions
// ("1.38 build 251204.1"), refreshed every rendered frame so that a hot
// update's new resource version shows in the next frame.

#include "engine/Component.h"

#include <string>

class ShowVersion final : public Engine::Component {
public:
    [[nodiscard]] static std::string VersionText();

protected:
    void update() override;
};
