#pragma once
// What an adventure dialogue shows of its units: hiding a unit's view before
// a scripted death, hiding the health bar of a scripted unit, warming up a
// unit view and the speech bubble over the unit that talks. The battle scene
// installs its implementation in the view set (BattleViews); this base is the
// null view: it does nothing, and the dialogue runs the same.

#include <cstdint>

namespace HotFix_Common {

class BattleUnitObject;

class AdventureDialogueView {
public:
    virtual ~AdventureDialogueView() = default;

    // Before a scripted death: only the unit's animation (`animationOnly`)
    // or its whole view.
    virtual void HideUnit(BattleUnitObject& /*unit*/, bool /*animationOnly*/) {}
    // A unit made by a dialogue shows no health bar.
    virtual void HideSliderCanvas(BattleUnitObject& /*unit*/) {}
    // Warm up the object pool for a unit view that a change action will need.
    virtual void CacheUnit(BattleUnitObject& /*unit*/) {}
    // The bubble over `unit`, drawn at `sortingOrder`; the holder is made on
    // first use.
    virtual void ShowSpeechBubble(BattleUnitObject& /*unit*/, std::int32_t /*sortingOrder*/) {}
    // No unit talks on the current page: the holder is hidden.
    virtual void HideSpeechBubble() {}
    // The dialogue closed: the holder is destroyed.
    virtual void DestroySpeechBubble() {}
};

} // namespace HotFix_Common
