#pragma once
// sim-float: a camera-move action keeps its delay as the float seconds the camera reads
// One scripted dialogue of an adventure map: its table fields (pages, the
// units it places, the actions those units perform while a page shows), which
// AdventureMapManager reads from "Json/basic_adventure.json", and the run-time
// state of the dialogue while it shows (AdMapDialogue.cpp: the page chain, the
// page actions and texts, the scripted units, freezing and releasing the
// battle's units, the speech bubble). Main thread only.

#include "battle/modes/maps/NavHelpUtils.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;

enum class AdMapDialogueUnitActionType : std::int32_t { Move = 1, Show = 2, Die = 3, Change = 4, CameraMove = 5 };
enum class AdmapDialogueUnitActionTrigger : std::int32_t { None = 0, Start = 1, End = 2 };

class AdMapDialogueUnitAction {
public:
    std::int32_t UnitId = 0; // dialogue-unit id of the unit that acts
    std::int32_t Action = 0; // an AdMapDialogueUnitActionType value
    LockStep::FixVector3 Position;
    std::int32_t ChangeId = 0;
    bool ShowAnimation = false;
    float Delay = 0.0F;       // s, the camera delay of a camera move
    std::int32_t Trigger = 0; // an AdmapDialogueUnitActionTrigger value
};

class AdMapDialogueDetail {
public:
    std::int32_t Sort = 0;
    std::string Npc;
    std::string Shadow;
    std::int32_t Is_left = 0;
    std::int32_t Skin_color = 0;
    std::int32_t Shadow_color = 0;
    std::int32_t Shadow_is_left = 0;
    std::int32_t Dialogue_id = 0;
    std::int32_t SpeechBubble = 0;
    std::vector<AdMapDialogueUnitAction> DialogueUnitActionList;

    // The page's text from "mapdialoguedesc" (catalog Dialogue_id, id Sort);
    // empty when the table has none.
    [[nodiscard]] std::string GetText() const;
};

class AdMapDialogueUnit {
public:
    AdMapDialogueUnit() = default;
    explicit AdMapDialogueUnit(std::int32_t id) : Id(id) {}

    std::int32_t Id = 0;
    std::int32_t UnitId = 0;   // unit row to make; 0: names an existing unit
    std::int32_t PlayerId = 0; // 0: the local player
    std::int32_t Skin = 0;
    std::int32_t Face = 0;
    LockStep::Fix64 X;
    LockStep::Fix64 Y;
    std::int32_t Level = 0;
    std::int32_t CreateAt = 0;              // 0: battle start; n: when the n-th page starts
    std::shared_ptr<BattleUnitObject> Unit; // made or bound at run time
};

class AdMapDialogue {
public:
    using CallBack = NavHelpUtils::NavHelpBuilder::CallBack;

    // ---- Table fields ----------------------------------------------------------
    std::int32_t Trigger = 0; // an AdventureMapDialogueTrigger value
    std::int32_t DialogueId = 0;
    std::vector<AdMapDialogueDetail> m_listDialogueDetail;
    std::vector<AdMapDialogueUnit> m_listDialogueUnit;

    // ---- Run time (main thread) -----------------------------------------------
    // Forgets the previous run: callbacks, counters, units, hero entries.
    void Clear();
    // Builds the chain of page prompts; the last page closes the dialogue.
    void InitDialog(CallBack onClose, CallBack stepStart, CallBack stepEnd);
    // Freezes every unit and shows the first page; a given onClose replaces
    // InitDialog's.
    void Show(CallBack onClose, const CallBack& stepStart, const CallBack& stepEnd);
    // The next page's actions for Start (1) or End (any other value).
    void UnitAction(std::int32_t trigger);
    // Makes the table units whose CreateAt equals the started page count.
    void CreateUnit();
    void DisableAllMoveAndAttack();
    void EnableAllMoveAndAttack();
    // Appends one entry per hero on the map, ids 1001, 1002, ... in player order.
    void UpdateDialogueUintId();
    [[nodiscard]] BattleUnitObject* GetUnitById(std::int32_t id) const;
    // Runs when the last page closes: releases the units, drops the bubble,
    // calls the map's close handling.
    void OnDialogueClose();

    [[nodiscard]] std::int32_t StartIndex() const noexcept { return m_startIndex; }
    [[nodiscard]] std::int32_t EndIndex() const noexcept { return m_endIndex; }
    [[nodiscard]] const AdMapDialogueDetail* CurrentDetail() const noexcept { return m_currentDetail; }
    [[nodiscard]] const NavHelpUtils::NavHelpBuilder::Ptr& StartBuilder() const noexcept { return startBuilder; }

private:
    void ShowSpeechBuble();

    CallBack m_onClose;
    NavHelpUtils::NavHelpBuilder::Ptr startBuilder;
    std::int32_t m_startIndex = 0;
    std::int32_t m_endIndex = 0;
    const AdMapDialogueDetail* m_currentDetail = nullptr;
};

} // namespace HotFix_Common
