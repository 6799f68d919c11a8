#pragma once
// sim-float: indicator values and progress are view values
// The small scripts of the buff templates: they animate a loaded buff
// picture from what its view holds (BuffScriptBase and its indicator
// subclasses), scale it (BuffScaleConfig), carry the unit's tint over
// (BuffBindMainAnimation), walk and stand (BuffGoatView), face the unit's way
// (BuffViewFaceScript) or show a structure's attachment see-through
// (BuildingAttachmentTransparent). BuffManager has no behaviour. They read
// the model only. Main thread.

#include "scene/buff/BuffViewBase.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RenderComponent;
class SkeletonAnimation;
struct Sprite;
class SpriteRenderer;
} // namespace Engine

namespace HotFix_Common {

class UnitControllerBase;

// The view the template was loaded for and what that view was made for.
class BuffScriptBase : public Engine::Component {
public:
    BuffHolderRef BuffValue;
    BuffViewBase* BuffView = nullptr; // the owning view (its object is this script's ancestor)
};

// Shows one of its sprites by the damage reduction the view's holders give
// (effect 6): sprite 0 up to 0.72, 1 up to 0.92, 2 above.
class BuffHurtDecView : public BuffScriptBase {
public:
    // The sprite level of a combined value.
    [[nodiscard]] static int Level(float value) noexcept { return value <= 0.72F ? 0 : (value <= 0.92F ? 1 : 2); }

    std::vector<std::shared_ptr<const Engine::Sprite>> Sprites;
    int m_currentIndex = -1;

protected:
    void start() override;
    void update() override;

private:
    Engine::Handle<Engine::SpriteRenderer> m_spriteRenderer;
};

// Sets "_Progress" of its sprite's material to the buff's elapsed share.
class BuffProgressView : public BuffScriptBase {
protected:
    void start() override;
    void update() override;

private:
    Engine::Handle<Engine::SpriteRenderer> m_spriteRenderer;
};

// Read once by the view's set-up: how much of the unit's size the picture takes.
class BuffScaleConfig : public Engine::Component {
public:
    void deserialize(const nlohmann::json& fields) override;
    float Scale = 1.0F;
};

// Copies the unit skeleton's property block (tint, transparency) onto the
// buff's own renderer every frame.
class BuffBindMainAnimation : public Engine::Component {
public:
    // Plays `name` on track 0 when it is not the current one and the buff
    // skeleton has it.
    void SetAnimation(const std::string& name, bool loop);

    Engine::Handle<Engine::RenderComponent> meshRenderer1;
    Engine::Handle<Engine::RenderComponent> meshRenderer2;
    Engine::Handle<Engine::SkeletonAnimation> skeletonAnimation;
    std::string currentAnimationName;

protected:
    void start() override;
    void update() override;
};

// "run" while its object moves, "stand" while it stays.
class BuffGoatView : public Engine::Component {
public:
    Engine::Handle<Engine::SkeletonAnimation> skeletonAnimation;
    Engine::Vector3 m_v3LastPosition{};
    bool m_bIdle = true;

protected:
    void start() override;
    void update() override;
};

// Turns its object the way the unit's view faces.
class BuffViewFaceScript : public Engine::Component {
public:
    [[nodiscard]] UnitControllerBase* Controller() const noexcept { return controller.get(); }
    void Controller(UnitControllerBase* unitView) noexcept { controller = unitView; }

    Engine::Handle<UnitControllerBase> controller;

protected:
    void update() override;
};

// Its own skeleton drawn at alpha 0.2.
class BuildingAttachmentTransparent : public Engine::Component {
protected:
    void start() override;
};

class BuffManager : public Engine::Component {};

} // namespace HotFix_Common
