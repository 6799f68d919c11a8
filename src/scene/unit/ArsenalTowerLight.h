#pragma once
// The arsenal tower's lights, on its model: opened once the tower shows an
// adopted card, closed while it waits. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class ArsenalTowerLight : public Engine::Component {
public:
    void OpenLight();
    void CloseLight();

    // Template field: "list", the paths of the light objects below this one.
    void deserialize(const nlohmann::json& fields) override;

    std::vector<Engine::Handle<Engine::GameObject>> list;

protected:
    void awake() override;

private:
    void Bind();
    std::vector<std::string> m_paths;
};

} // namespace HotFix_Common
