#pragma once
// The root of a place-card effect: launches its flying part (the CurveShot of
// its tree) toward a ground point and leaves the launch flash (`muzzle`)
// behind at the launch point. The pool sets `Manager` and puts the muzzle
// back when the effect returns. Main thread.

#include "scene/detail/ColorSide.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class PlaceAnimation : public Engine::Component {
public:
    // Called by the hero view when a card is placed.
    void Place(const Engine::Vector3& target, ColorSide colorSide);

    // Template field: "muzzle", the path of the flash object below the root
    // (default "Muzzle"; none there: no flash).
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::GameObject> muzzle; // may be empty
    Engine::Handle<Engine::Transform> Manager; // where the effect parks; set by the pool

protected:
    void awake() override;

private:
    std::string m_muzzlePath = "Muzzle";
};

} // namespace HotFix_Common
