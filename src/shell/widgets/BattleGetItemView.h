#pragma once
// An item cell of a reward list. ShowItem shows the amount, turns the glow
// and the particle effect on or off, and puts the item's picture from the
// item images either into `Icon` (a flowing reward) or into the "imgItem"
// image of the alternative cell `item`, hiding the other cell.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
class Image;
class MeshText;
class Transform;
} // namespace Engine

class BattleGetItemView final : public Engine::Component {
public:
    void ShowItem(const std::string& icon, std::int32_t amount, bool showFlow, bool showFx);

    Engine::Handle<Engine::Image> Icon;
    Engine::Handle<Engine::MeshText> Amount;
    Engine::Handle<Engine::GameObject> Glow;
    Engine::Handle<Engine::GameObject> Fx;
    Engine::Handle<Engine::Transform> item;
    Engine::Handle<Engine::GameObject> backgroundImage;
};
