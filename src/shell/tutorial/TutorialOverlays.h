#pragma once
// sim-float: HUD and scene positions of the tutorial's pointers are engine floats
// The tutorial battle's pointers on screen, over the battle scene: the
// finger with its frame on a HUD object ("FingerUI" of "ui/mainscenes",
// FingerUIAnimation), the highlight round the joystick ("Circle"), the
// location indicator on the ground ("LocationIndicator" of the battle
// templates) with the route arrow from the local hero to it
// ("ArrowRenderer3", ArrowRenderer), the arc from a hand slot to a unit
// ("IndicatorLine", BattleIndicatorLine) and the task line under the clock
// ("TaskTips" of "battle/map"), and it shows or hides the joystick. HUD objects are found by slash path from a
// top object ("Canvas/LocalPlayerInfo/cardList/card (1)"); a pointer whose
// target is missing goes to the top of the scene. Every template arrives
// asynchronously; what arrives after its pointer was removed (or after this
// view went) is destroyed.
//
// The questions the script asks (whether the indicator has arrived, which
// card a slot shows, whether a unit is on screen, the ground height) keep
// the null view's answers: the script then advances on the same logic
// frames as a headless tutorial, whatever the screen shows. Main thread.

#include "battle/view/TutorialView.h"
#include "engine/Handle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FingerUIAnimation;

namespace Engine {
class GameObject;
class Text;
class Transform;
} // namespace Engine

class TutorialOverlays final : public HotFix_Common::TutorialView {
public:
    static inline const std::string kFingerTemplate = "FingerUI";
    static inline const std::string kFingerSprite = "nh_finger";
    static inline const std::string kCircleTemplate = "Circle";
    static inline const std::string kCircleParent = "Canvas/BattleUI/Joystick(Clone)/BackGround";
    static inline const std::string kIndicatorTemplate = "LocationIndicator";
    static inline const std::string kArrowTemplate = "ArrowRenderer3";
    static inline const std::string kLineTemplate = "IndicatorLine";
    static inline const std::string kTaskTemplate = "TaskTips";
    static inline const std::string kTaskParent = "Canvas/gameTime";

    TutorialOverlays();
    ~TutorialOverlays() override;
    TutorialOverlays(const TutorialOverlays&) = delete;
    TutorialOverlays& operator=(const TutorialOverlays&) = delete;

    // Starts reading the overlays' templates, so that a lesson's pointer
    // shows in the frame that asks for it rather than after the read; Ready
    // once every one has arrived (or failed to, which is logged).
    void Preload();
    [[nodiscard]] bool Ready() const noexcept;

    // The object at `path`: its first name is an active top object of a
    // loaded scene (the persistent one last), the rest a path below it; none
    // when any part is missing.
    [[nodiscard]] static Engine::GameObject* FindPath(std::string_view path);

    void ShowFinger(std::string_view target, std::string_view frame, float scale,
                    std::optional<Engine::Vector3> bounce) override;
    void RemoveFinger() override;
    void ShowJoystickCircle() override;
    void HideJoystickCircleFinger() override;
    void RemoveJoystickCircle() override;
    void CreateIndicator(const Engine::Vector3& position) override;
    void RemoveIndicator() override;
    void ShowCardLine(std::int32_t slot, HotFix_Common::BattleUnitObject& unit, float endOffset) override;
    void RemoveCardLine() override;
    void ShowTask(const std::string& text) override;
    void HideTask() override;
    void ShowImageTips(std::string_view name) override;
    // Shows or hides the on-screen joystick; the stick's last value stays
    // with the local player (a hidden stick sends nothing more).
    void SetJoystickEnabled(bool enabled) override;

    // What has arrived (for tests and the debug view).
    [[nodiscard]] FingerUIAnimation* Finger() const noexcept;
    [[nodiscard]] Engine::GameObject* Circle() const noexcept;
    [[nodiscard]] Engine::GameObject* Indicator() const noexcept;
    [[nodiscard]] Engine::GameObject* RouteArrow() const noexcept;
    [[nodiscard]] Engine::GameObject* CardLine() const noexcept;
    [[nodiscard]] Engine::GameObject* Task() const noexcept;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
