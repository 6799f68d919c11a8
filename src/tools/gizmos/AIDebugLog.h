#pragma once
// The hidden holder of the computer player's debug log on a debug canvas:
// it hides its own scene object on its first update. Its text references
// are set in the scene and its statics (an empty text builder, a clean
// flag and the log's colour codes) are read by nothing else; the trace
// itself goes through Player::LogAITrace, for the player PlayerGizmos
// selected. Main thread.

#include "engine/Component.h"
#include "engine/Fwd.h"

#include <sstream>
#include <string_view>

namespace HotFix_Common {

class AIDebugLog : public Engine::Component {
public:
    static constexpr std::string_view White = "ffffff";
    static constexpr std::string_view Black = "000000";
    static constexpr std::string_view Red = "ff0000";
    static constexpr std::string_view Blue = "0000ff";
    static std::ostringstream builder;
    static bool dirty;

    Engine::Text* text = nullptr;
    Engine::Text* txtCurrentAIState = nullptr;

protected:
    void start() override;
};

} // namespace HotFix_Common
