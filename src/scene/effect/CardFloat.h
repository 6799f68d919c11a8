#pragma once
// A card that bobs: when it first runs, the card and its frame each move up
// to (0, 0.4, 0) in 0.7 s and back to the origin in 0.7 s, endlessly.
// Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace Engine {
class Transform;
}

namespace HotFix_Common {

class CardFloat : public Engine::Component {
public:
    // Template fields: "CardTransform", "FrameTransform" (child paths).
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::Transform> CardTransform;
    Engine::Handle<Engine::Transform> FrameTransform;

protected:
    void start() override;

private:
    std::string m_cardPath;
    std::string m_framePath;
};

} // namespace HotFix_Common
