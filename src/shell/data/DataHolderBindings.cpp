/*
 * Describes the data holders and two player cards to the hot-fix scripts. Each class has an
 * accessor function that builds its description once, on the first call, and returns that same
 * object from then on; Register passes these to a domain. Calls from a script arrive as
 * ScriptValue lists, are converted through NativeArgs, InfoOf or PointAt, and then reach the C++
 * object behind self. The accessors also serve each other: the result and card classes use
 * PlayerInfoClass and GameResultClass to recognise and wrap rows.
 */
#include "shell/data/DataHolderBindings.h"

#include "shell/data/GameResult.h"
#include "shell/data/PlayerInfo.h"
#include "shell/data/PromptData.h"
#include "shell/data/RewardItem.h"

#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/NativeClass.h"
#include "hotfix/StartAppUI.h"
#include "scene/hud/LoadingProgressView.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using HotFix_Common::LoadingProgressView;
using HotFix_Common::LogResultView;

// The description sits in a function-local static, so the first caller builds it and C++ makes
// other callers wait until it is complete. The other accessors here follow the same pattern.
const NativeClassOf<PlayerInfo>& PlayerInfoClass()
{
    static const auto c = [] {
        auto made = std::make_shared<NativeClassOf<PlayerInfo>>("PlayerInfo");
        // The constructor captures a plain pointer because a shared_ptr to the description, stored
        // inside it, would form a cycle. The pointer stays valid since the static keeps the
        // description.
        made->SetConstructor(
            [c = made.get()](std::span<const ScriptValue>) { return c->Wrap(std::make_shared<PlayerInfo>()); });
        made->AddField("PlayerId", &PlayerInfo::PlayerId);
        made->AddField("NickName", &PlayerInfo::NickName);
        made->AddField("Avatar", &PlayerInfo::Avatar);
        made->AddField("Frame", &PlayerInfo::Frame);
        made->AddField("ArenaLadder", &PlayerInfo::ArenaLadder);
        made->AddField("ArenaLevel", &PlayerInfo::ArenaLevel);
        made->AddField("Adventure", &PlayerInfo::Adventure);
        made->AddField("Win", &PlayerInfo::Win);
        made->AddField("KillTimes", &PlayerInfo::KillTimes);
        made->AddField("DieTimes", &PlayerInfo::DieTimes);
        made->AddField("DestroyTowerTimes", &PlayerInfo::DestroyTowerTimes);
        return made;
    }();
    return *c;
}

const PlayerInfo& InfoOf(const ScriptValue& value, const char* what)
{
    return NativeArgs::Of<PlayerInfo>(value, PlayerInfoClass(), what);
}

const NativeClassOf<GameResult>& GameResultClass()
{
    static const auto c = [] {
        auto made = std::make_shared<NativeClassOf<GameResult>>("GameResult");
        made->SetConstructor(
            [c = made.get()](std::span<const ScriptValue>) { return c->Wrap(std::make_shared<GameResult>()); });
        // Scores crosses the border by value in both directions. A script that reads the list and
        // sets Win on a row changes only its copy; it has to assign the list back, or the
        // GameResult keeps the old row.
        made->AddProperty(
            "Scores",
            [](const NativeObject& self) {
                ScriptValue::List rows;
                for (const PlayerInfo& row : NativeClassOf<GameResult>::Self(self).Scores)
                    rows.push_back(PlayerInfoClass().Wrap(std::make_shared<PlayerInfo>(row)));
                return ScriptValue(std::move(rows));
            },
            [](const NativeObject& self, const ScriptValue& value) {
                // nil is accepted and empties the scores; any other value that is not a list is
                // refused.
                const ScriptValue::List* list = value.asList();
                if (list == nullptr && !value.isNone())
                    throw ScriptError("GameResult.Scores: a list of PlayerInfo is expected");
                // Rows are collected in a local vector first. If the third of four rows fails to
                // convert, the exception leaves before the assignment and the old Scores remain
                // whole.
                std::vector<PlayerInfo> rows;
                if (list != nullptr)
                    for (const ScriptValue& row : *list)
                        rows.push_back(InfoOf(row, "GameResult.Scores: a row"));
                NativeClassOf<GameResult>::Self(self).Scores = std::move(rows);
            });
        made->AddMethod("AddScore", [](const NativeObject& self, std::span<const ScriptValue> args) {
            NativeClassOf<GameResult>::Self(self).Scores.push_back(
                InfoOf(NativeArgs::At(args, 0), "GameResult:AddScore: the row"));
            return ScriptValue();
        });
        made->AddMethod("Count", [](const NativeObject& self, std::span<const ScriptValue>) {
            return ScriptValue(static_cast<std::int64_t>(NativeClassOf<GameResult>::Self(self).Scores.size()));
        });
        return made;
    }();
    return *c;
}

const NativeClassOf<RewardItem>& RewardItemClass()
{
    static const auto c = [] {
        auto made = std::make_shared<NativeClassOf<RewardItem>>("RewardItem");
        made->SetConstructor([c = made.get()](std::span<const ScriptValue> args) {
            // No argument and an explicit nil both give a blank reward, with numbers 0 and the
            // optional fields unset, rather than a parse of an empty text, which would fail for
            // having too few pieces.
            if (args.empty() || args[0].isNone())
                return c->Wrap(std::make_shared<RewardItem>());
            // A text that does not parse, or a card the card table lacks,
            // is the script's error (the message names the text or the id).
            const std::string text = NativeArgs::Text(args[0], "RewardItem.New: the reward text");
            try {
                return c->Wrap(std::make_shared<RewardItem>(text));
            } catch (const std::invalid_argument& e) {
                throw ScriptError(e.what());
            }
        });
        // cardBase is not bound, so a script sees the card only through its id and the name and
        // desc copied from it.
        made->AddField("url", &RewardItem::url);
        made->AddField("id", &RewardItem::id);
        made->AddField("type", &RewardItem::type);
        made->AddField("Amount", &RewardItem::Amount);
        made->AddField("name", &RewardItem::name);
        made->AddField("desc", &RewardItem::desc);
        made->AddField("frame", &RewardItem::frame);
        made->AddField("icon", &RewardItem::icon);
        return made;
    }();
    return *c;
}

ScriptValue PointValue(const Engine::Vector3& p)
{
    return ScriptValue(ScriptValue::List{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)});
}

// The list must hold exactly three entries: {1, 2} is refused, and {1, 2, 3} becomes x = 1, y = 2,
// z = 3. The doubles are narrowed to float, so 0.1 is stored as the nearest float.
Engine::Vector3 PointAt(const ScriptValue& value, const char* what)
{
    const ScriptValue::List* list = value.asList();
    if (list == nullptr || list->size() != 3)
        throw ScriptError(std::string(what) + ": a point {x, y, z} is expected");
    return {static_cast<float>(NativeArgs::Number((*list)[0], what)),
            static_cast<float>(NativeArgs::Number((*list)[1], what)),
            static_cast<float>(NativeArgs::Number((*list)[2], what))};
}

const NativeClassOf<PromptData>& PromptDataClass()
{
    static const auto c = [] {
        auto made = std::make_shared<NativeClassOf<PromptData>>("PromptData");
        // Each call wraps the shared pointer to the one record, so a change made through one
        // wrapper shows in every other, and in C++ code that reads the record.
        made->AddStatic("Instance",
                        [c = made.get()](std::span<const ScriptValue>) { return c->Wrap(PromptData::Shared()); });
        made->AddField("url", &PromptData::url);
        made->AddField("text", &PromptData::text);
        made->AddField("bUpdate", &PromptData::bUpdate);
        // No setter is given, and the getter returns a fresh list, so editing that list does not
        // change the record; setData is the way to do that.
        made->AddProperty(
            "point", [](const NativeObject& self) { return PointValue(NativeClassOf<PromptData>::Self(self).point); });
        made->AddMethod("setData", [](const NativeObject& self, std::span<const ScriptValue> args) {
            // The three arguments are converted before setData runs, so a bad url leaves point and
            // text as they were.
            NativeClassOf<PromptData>::Self(self).setData(
                PointAt(NativeArgs::At(args, 0), "PromptData:setData: the point"),
                NativeArgs::Text(NativeArgs::At(args, 1), "PromptData:setData: the text"),
                NativeArgs::Text(NativeArgs::At(args, 2), "PromptData:setData: the url"));
            return ScriptValue();
        });
        return made;
    }();
    return *c;
}

const NativeClassOf<LoadingProgressView>& LoadingProgressViewClass()
{
    static const auto c = [] {
        auto made = std::make_shared<NativeClassOf<LoadingProgressView>>("LoadingProgressView");
        made->SetConstructor([c = made.get()](std::span<const ScriptValue> args) {
            Engine::GameObject& card =
                NativeArgs::SceneObject(NativeArgs::At(args, 0), "LoadingProgressView.New: the card");
            return c->Wrap(std::make_shared<LoadingProgressView>(&card));
        });
        made->AddMethod("Show", [](const NativeObject& self, std::span<const ScriptValue> args) {
            NativeClassOf<LoadingProgressView>::Self(self).Show(
                InfoOf(NativeArgs::At(args, 0), "LoadingProgressView:Show: the player"));
            return ScriptValue();
        });
        made->AddMethod("ShowProgress", [](const NativeObject& self, std::span<const ScriptValue> args) {
            const double percent = NativeArgs::Number(NativeArgs::At(args, 0), "LoadingProgressView:ShowProgress");
            // A percentage that is no number would read "nan%" on the card.
            if (!std::isfinite(percent))
                throw ScriptError("LoadingProgressView:ShowProgress: the percentage is not finite");
            NativeClassOf<LoadingProgressView>::Self(self).ShowProgress(static_cast<float>(percent));
            return ScriptValue();
        });
        return made;
    }();
    return *c;
}

const NativeClassOf<LogResultView>& LogResultViewClass()
{
    static const auto c = [] {
        auto made = std::make_shared<NativeClassOf<LogResultView>>("LogResultView");
        made->SetConstructor([c = made.get()](std::span<const ScriptValue> args) {
            Engine::GameObject& card = NativeArgs::SceneObject(NativeArgs::At(args, 0), "LogResultView.New: the card");
            return c->Wrap(std::make_shared<LogResultView>(&card));
        });
        made->AddMethod("Show", [](const NativeObject& self, std::span<const ScriptValue> args) {
            NativeClassOf<LogResultView>::Self(self).Show(
                InfoOf(NativeArgs::At(args, 0), "LogResultView:Show: the player"),
                NativeArgs::Of<GameResult>(NativeArgs::At(args, 1), GameResultClass(),
                                           "LogResultView:Show: the result"));
            return ScriptValue();
        });
        return made;
    }();
    return *c;
}

// The domain keeps what it is given; the classes live for the process.
template <class T>
std::shared_ptr<const NativeClass> Kept(const NativeClassOf<T>& c)
{
    // Builds a shared_ptr with no owner through the aliasing constructor: it points at `c` but has
    // no count, so releasing the last copy deletes nothing. This fits only objects that outlive
    // every holder, such as the statics above.
    return std::shared_ptr<const NativeClass>(std::shared_ptr<const NativeClass>{}, &c);
}

} // namespace

void DataHolderBindings::Register(LuaInterpreterDomain& domain)
{
    // Calling an accessor here builds its class when this is the first use; registering with a
    // second domain hands over the same descriptions.
    domain.registerNativeClass(Kept(RewardItemClass()));
    domain.registerNativeClass(Kept(PlayerInfoClass()));
    domain.registerNativeClass(Kept(GameResultClass()));
    domain.registerNativeClass(Kept(PromptDataClass()));
    domain.registerNativeClass(Kept(LoadingProgressViewClass()));
    domain.registerNativeClass(Kept(LogResultViewClass()));
}

// Only the address of Register is passed on, so no class is built at this point.
void DataHolderBindings::Install() { StartAppUI::AddRegistration("shell.data", &DataHolderBindings::Register); }
