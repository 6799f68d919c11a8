#pragma once
// The help entries of a battle mode: every entry of listAll is hidden, and
// the list of the current mode is shown from the first entry's place down,
// 80 apart.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <vector>

class HelpBuildingVisible final : public Engine::Component {
public:
    using Entries = std::vector<Engine::Handle<Engine::GameObject>>;

    Entries listAll;
    Entries listSingle;
    Entries list3V3;
    Entries listAdventure;

protected:
    void awake() override;
};
