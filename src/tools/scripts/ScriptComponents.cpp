/*
 * Enters the tool scripts in a component registry under their type names, and builds a small
 * playable scene in code. The scene is put together in order: camera, lights, ground and posts,
 * the player with its controller and trail, then the canvas with its stick and sliders. The demo
 * script joins the player near the end and is handed pointers to the stick and sliders. Two local
 * helpers make the repeated parts, a coloured mesh object and an image rectangle.
 */
#include "tools/scripts/ScriptComponents.h"

#include "tools/scripts/DragTrail.h"
#include "tools/scripts/LightingMapUtils.h"
#include "tools/scripts/MapEditorInitScript.h"
#include "tools/scripts/PlayerController.h"
#include "tools/scripts/PointOnRoundedRectangle.h"
#include "tools/scripts/TestCrossOfCircles.h"
#include "tools/scripts/TestGetAvoidPointFromMultiAttacker.h"
#include "tools/scripts/TestScript.h"
#include "tools/scripts/TestUnitIsLocal.h"
#include "tools/scripts/TextMaterialShaderReset.h"
#include "tools/scripts/WaterPlaneUtils.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <memory>

namespace HotFix_Common {

namespace {

// The key is taken from the type itself, so it cannot drift from the class through a mistyped
// string.
template <class T>
void add(Engine::ComponentRegistry& registry)
{
    registry.add<T>(Engine::typeName<T>());
}

// Each call makes its own mesh and material, so recolouring one object leaves the others alone.
// The renderer is returned because callers reach both the transform and the game object through
// it.
Engine::MeshRenderer* Solid(Engine::Runtime& runtime, const char* name, Engine::Mesh mesh, Engine::Color color)
{
    auto* renderer = runtime.createObject(name)->addComponent<Engine::MeshRenderer>();
    renderer->setMesh(std::make_shared<Engine::Mesh>(std::move(mesh)));
    auto material = std::make_shared<Engine::Material>("Standard");
    material->setRenderQueue(2000);
    material->setColor(color);
    renderer->setMaterial(material);
    return renderer;
}

// Both anchors take the same point, so the rectangle does not stretch with its parent and `size`
// is its whole size.
Engine::RectTransform* Panel(Engine::Runtime& runtime, const char* name, Engine::Transform* parent,
                             Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size,
                             Engine::Color color)
{
    Engine::GameObject* object = runtime.createObject(name, parent);
    auto* rect = object->addComponent<Engine::RectTransform>();
    rect->setAnchors(anchor, anchor);
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    object->addComponent<Engine::Image>()->setColor(color);
    return rect;
}

} // namespace

void RegisterScriptComponents(Engine::ComponentRegistry& registry)
{
    add<DragTrail>(registry);
    add<LightingMapUtils>(registry);
    add<MapEditorInitScript>(registry);
    add<PlayerController>(registry);
    add<PointOnRoundedRectangle>(registry);
    add<TestCrossOfCircles>(registry);
    add<TestGetAvoidPointFromMultiAttacker>(registry);
    add<TestScript>(registry);
    add<TestUnitIsLocal>(registry);
    add<TextMaterialShaderReset>(registry);
    add<WaterPlaneUtils>(registry);
}

PlayerController* BuildJoystickDemo(Engine::Runtime& runtime)
{
    Engine::GameObject* eye = runtime.createObject("Main Camera");
    // The sliders below start at 6 and 60, this height and the field of view set here. Change each
    // pair together, or a slider first shows a value the camera does not have.
    eye->transform().setLocalPosition({0.0F, 6.0F, -10.0F});
    auto* camera = eye->addComponent<Engine::Camera>();
    camera->setMain(true);
    camera->setFieldOfView(60.0F);
    camera->setBackgroundColor({0.32F, 0.42F, 0.55F, 1.0F});

    Engine::GameObject* lighting = runtime.createObject("Lighting");
    Engine::GameObject* sun = runtime.createObject("Directional Light", &lighting->transform());
    sun->transform().setRotation(Engine::Quaternion::euler(50.0F, -30.0F, 0.0F));
    sun->addComponent<Engine::Light>()->intensity = 0.7F;
    auto* lights = lighting->addComponent<LightingMapUtils>();
    lights->ambientMode = Engine::RenderSettings::AmbientMode::Trilight;
    lights->skyColor = {0.6F, 0.62F, 0.7F, 1.0F};
    lights->equatorColor = {0.45F, 0.45F, 0.45F, 1.0F};
    lights->groundColor = {0.25F, 0.22F, 0.2F, 1.0F};

    Engine::MeshRenderer* ground = Solid(runtime, "Ground", Engine::Mesh::Plane(), {0.3F, 0.55F, 0.3F, 1.0F});
    ground->transform().setLocalScale({20.0F, 1.0F, 20.0F});
    auto* floor = ground->gameObject().addComponent<Engine::BoxCollider>();
    // The collider is scaled with the ground to 20 by 20. Its top lies at -0.01 + 0.02 / 2 = 0,
    // level with the ground's origin, so the thin slab is wholly below the surface.
    floor->size = {1.0F, 0.02F, 1.0F};
    floor->center = {0.0F, -0.01F, 0.0F};
    // Posts at the corners of a square, to see the ground move under the camera.
    for (int i = 0; i < 4; ++i) {
        Engine::MeshRenderer* post = Solid(runtime, "Post", Engine::Mesh::Cube(), {0.55F, 0.4F, 0.25F, 1.0F});
        // i % 2 picks the side in x and i / 2 the side in z: 0 gives (-4, -4), 1 gives (4, -4), 2
        // gives (-4, 4) and 3 gives (4, 4).
        post->transform().setPosition({(i % 2 ? 4.0F : -4.0F), 0.5F, (i / 2 ? 4.0F : -4.0F)});
    }

    Engine::MeshRenderer* body = Solid(runtime, "Player", Engine::Mesh::Cube(), {0.85F, 0.25F, 0.2F, 1.0F});
    Engine::GameObject& player = body->gameObject();
    player.transform().setPosition({0.0F, 0.5F, 0.0F});
    auto* controller = player.addComponent<Engine::CharacterController>();
    // A height of twice the radius makes the capsule a sphere. With the player at y = 0.5 its
    // lowest point is at 0, on the ground.
    controller->height = 1.0F;
    controller->radius = 0.5F;
    Engine::GameObject* trail = runtime.createObject("Trail", &player.transform());
    // In world space the particles stay where they were emitted; in local space they would move
    // along with the player and leave no trail.
    trail->addComponent<Engine::ParticleSystem>()->main.simulationSpace =
        Engine::ParticleSystem::SimulationSpace::World;
    player.addComponent<DragTrail>();

    runtime.createObject("EventSystem")->addComponent<Engine::EventSystem>();
    Engine::GameObject* canvas = runtime.createObject("Canvas");
    canvas->addComponent<Engine::RectTransform>();
    canvas->addComponent<Engine::Canvas>();
    Engine::RectTransform* pad = Panel(runtime, "Joystick", &canvas->transform(), {0.0F, 0.0F}, {160.0F, 160.0F},
                                       {240.0F, 240.0F}, {1.0F, 1.0F, 1.0F, 0.0F});
    auto* stick = pad->gameObject().addComponent<Engine::Joystick>();
    // 80 is half of the base's 160 units; change one without the other and the stick's reach no
    // longer fits the drawn base.
    stick->setRadius(80.0F);
    stick->setBase(
        Panel(runtime, "Base", &pad->transform(), {0.5F, 0.5F}, {}, {160.0F, 160.0F}, {1.0F, 1.0F, 1.0F, 0.35F}));
    stick->setKnob(
        Panel(runtime, "Knob", &pad->transform(), {0.5F, 0.5F}, {}, {64.0F, 64.0F}, {1.0F, 1.0F, 1.0F, 0.8F}));
    // A bar with its name and a fill that follows the value.
    const auto slider = [&](const char* name, const char* label, float y, float lo, float hi, float value) {
        Engine::RectTransform* bar = Panel(runtime, name, &canvas->transform(), {1.0F, 1.0F}, {-170.0F, y},
                                           {280.0F, 28.0F}, {0.1F, 0.1F, 0.1F, 0.6F});
        Engine::RectTransform* fill =
            Panel(runtime, "Fill", &bar->transform(), {0.0F, 0.5F}, {}, {0.0F, 20.0F}, {0.95F, 0.8F, 0.3F, 1.0F});
        // With the pivot on the left edge the fill grows to the right only. It starts 4 units in
        // and is at most 272 wide, which leaves 4 of the bar's 280 units free at the other end.
        fill->setPivot({0.0F, 0.5F});
        fill->setAnchoredPosition({4.0F, 0.0F});
        Engine::GameObject* text = runtime.createObject("Label", &bar->transform());
        auto* rect = text->addComponent<Engine::RectTransform>();
        rect->setAnchors({0.0F, 0.5F}, {0.0F, 0.5F});
        rect->setPivot({1.0F, 0.5F});
        rect->setAnchoredPosition({-10.0F, 0.0F});
        rect->setSizeDelta({200.0F, 28.0F});
        auto* caption = text->addComponent<Engine::Text>();
        caption->setText(label);
        caption->setFontSize(20);
        caption->setAlignment(Engine::TextAnchor::MiddleRight);
        caption->setColor({1.0F, 1.0F, 1.0F, 1.0F});
        auto* s = bar->gameObject().addComponent<Engine::Slider>();
        s->setRange(lo, hi);
        // The listener may be called after the fill is gone, so it holds a handle and skips the
        // resize when that yields null. The bounds are captured by value because they end with
        // this call.
        const Engine::Handle<Engine::RectTransform> shown(fill);
        const auto follow = [shown, lo, hi](float v) {
            // Height 6 in 1 to 20 gives 272 * 5 / 19, about 71.6 units; field of view 60 in 20 to
            // 100 gives 136. `lo` and `hi` must differ, or this divides by zero.
            if (Engine::RectTransform* f = shown.get())
                f->setSizeDelta({272.0F * (v - lo) / (hi - lo), 20.0F});
        };
        s->addListener(follow);
        // Setting the value this way does not call the listener, so the fill is brought to its
        // first width by hand on the next line.
        s->setValueWithoutNotify(value);
        follow(value);
        return s;
    };

    auto* demo = player.addComponent<PlayerController>();
    demo->joystick = stick;
    demo->sliderCameraY = slider("SliderCameraY", "Camera height", -40.0F, 1.0F, 20.0F, 6.0F);
    demo->sliderCameraSize = slider("SliderCameraSize", "Field of view", -80.0F, 20.0F, 100.0F, 60.0F);
    return demo;
}

} // namespace HotFix_Common
