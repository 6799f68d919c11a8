#pragma once
// A help line shown by battle mode: with SingleView set, in the one-side
// modes (single, adventure, two against two); with it clear, in the others.
// With a Btn set the line follows Btn's own active state instead. A line
// that hid itself runs again only once something shows it.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "packet/Fwd.h"

class HelpLineVisible final : public Engine::Component {
public:
    // Whether `mode` is one of the modes a SingleView line is shown in.
    [[nodiscard]] static bool IsSingleViewMode(Packet::RoomType mode) noexcept;

    bool SingleView = false;
    Engine::Handle<Engine::GameObject> Btn;

protected:
    void update() override;
};
