#pragma once
// The help page of a battle mode, shown once per install: the first battle
// of a mode shows it (and marks it shown in the local settings file), later
// ones keep it hidden; a click on its button closes it. The scripted
// tutorial map shows none.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "packet/Fwd.h"

#include <string>

class HelpMainPanel final : public Engine::Component {
public:
    // The settings key of the page shown in `mode`.
    [[nodiscard]] static const std::string& PageKeyFor(Packet::RoomType mode);

    Engine::Handle<Engine::GameObject> pnlHelp;

protected:
    void start() override;

private:
    void hideBoth();
};
