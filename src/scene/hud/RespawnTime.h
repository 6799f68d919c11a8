#pragma once
// The local hero's respawn countdown: `pnlRespawnTime` is shown while the
// local player respawns, with `txtRespawnTime` giving the seconds left
// followed by "秒后复活", and hidden otherwise (and from the start). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace HotFix_Common {

class RespawnTime : public Engine::Component {
public:
    Engine::Handle<Engine::Text> txtRespawnTime;
    Engine::Handle<Engine::GameObject> pnlRespawnTime;

protected:
    void start() override;
    void update() override;
};

} // namespace HotFix_Common
