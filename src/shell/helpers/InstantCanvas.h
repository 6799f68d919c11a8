#pragma once
// Fills a scene with its canvas: before its first update it instantiates the
// template `Canvas` + "Canvas" from the bundle `ABName` ("ui/allscenes" is
// read from "ui/mainscenes"), and when it arrives names it "Canvas", puts it
// under its own transform, fits its scaler to the screen, gives it
// `UICamera` when set and tells the loading overlay that `Canvas` has
// loaded. A canvas arriving after the scene was left is destroyed and the
// overlay is not told. Without a domain it does nothing. Main thread only.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/Camera.h"

#include <string>

class InstantCanvas final : public Engine::Component {
public:
    // The bundle a scene's `ABName` is read from.
    [[nodiscard]] static std::string BundleFor(const std::string& abName);

    std::string Canvas;
    std::string ABName;
    Engine::Handle<Engine::Camera> UICamera;

    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;

private:
    void Arrived(Engine::GameObject* canvas);

    Engine::Handle<Engine::GameObject> mTransform; // its own object, once started
};
