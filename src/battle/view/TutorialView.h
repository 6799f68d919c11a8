#pragma once
// sim-float: HUD and scene positions of the tutorial's pointers are engine floats
// What the tutorial battle shows beside its guidance pages: the pointing
// finger on the HUD, the joystick highlight, the location indicator with its
// route arrow, the arc from a card slot to a unit, the task line, image tips
// and the win screen, and the few things it asks the screen (whether the
// indicator has arrived, which card a hand slot shows, whether a unit is on
// screen, the ground height at a point). The battle scene installs its
// implementation in the view set (BattleViews); this base is the null view
// and stands for a headless battle: nothing is drawn, every object arrives at
// once, no unit is on screen.

#include "engine/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace HotFix_Common {

class BattleUnitObject;

class TutorialView {
public:
    virtual ~TutorialView() = default;

    // The finger under the HUD object `target`, with its frame and scale;
    // `bounce`: it bounces at that offset. A missing finger is made first.
    virtual void ShowFinger(std::string_view /*target*/, std::string_view /*frame*/, float /*scale*/,
                            std::optional<Engine::Vector3> /*bounce*/)
    {}
    virtual void RemoveFinger() {}
    virtual void ShowJoystickCircle() {}
    virtual void HideJoystickCircleFinger() {}
    virtual void RemoveJoystickCircle() {}
    virtual void CreateIndicator(const Engine::Vector3& /*position*/) {}
    // The indicator asked for has arrived (its template is instantiated).
    [[nodiscard]] virtual bool IndicatorArrived() const { return true; }
    virtual void RemoveIndicator() {}
    // The arc from hand slot `slot` (1-based) to `unit`, its end moved by
    // `endOffset` along the engine's right axis.
    virtual void ShowCardLine(std::int32_t /*slot*/, BattleUnitObject& /*unit*/, float /*endOffset*/) {}
    virtual void RemoveCardLine() {}
    // The card id hand slot `slot` shows; none without a card UI or card.
    [[nodiscard]] virtual std::optional<std::int32_t> HandSlotCard(std::int32_t /*slot*/) const { return std::nullopt; }
    virtual void ShowTask(const std::string& /*text*/) {}
    virtual void HideTask() {}
    virtual void ShowImageTips(std::string_view /*name*/) {}
    virtual void OpenWinScreen() {}
    // The on-screen joystick of the local player takes input or not.
    virtual void SetJoystickEnabled(bool /*enabled*/) {}
    [[nodiscard]] virtual bool IsUnitInRender(const BattleUnitObject& /*unit*/) const { return false; }
    // Headless there are no views: none, and the tutorial counts units instead.
    [[nodiscard]] virtual bool HasUnitViews() const { return false; }
    // The ground's height below `position` (a ray from 5 above, 20 long); none: no hit.
    [[nodiscard]] virtual std::optional<float> GroundHeight(const Engine::Vector3& /*position*/) const
    {
        return std::nullopt;
    }
};

} // namespace HotFix_Common
