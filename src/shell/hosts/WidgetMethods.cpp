/*
 * Makes native widgets callable from scripts by name. Register() gives NativeMethods one entry per
 * class: the name, an accepts<T> test for the object and a table of handlers that take the domain,
 * the object and the arguments. A handler converts its arguments with the helpers defined before
 * Register(), which raise ScriptError for unusable required values, and then sets a field or calls
 * the widget. Handlers with nothing to report answer with an empty ScriptValue.
 */
#include "shell/hosts/WidgetMethods.h"

#include "shell/data/RewardItem.h"
#include "shell/views/AdventureTowerView.h"
#include "shell/views/RaceView.h"
#include "shell/widgets/BattleGetItemView.h"
#include "shell/widgets/CardJumpOut.h"
#include "shell/widgets/LabelNumberAnimation.h"
#include "shell/widgets/RadioButton.h"
#include "shell/widgets/TabGroupSelectedLine.h"

#include "battle/model/card/CardManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/NativeMethods.h"
#include "services/config/XMLManage.h"
#include "services/media/AudioManager.h"
#include "services/ui/SliderView.h"
#include "services/update/InterpreterDomain.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using NativeMethods::Args;
using NativeMethods::IntAt;
using NativeMethods::ObjectAt;
using NativeMethods::TextAt;

// The test is a dynamic_cast, so an object of a class derived from T passes as well, and a null
// pointer fails.
template <class T>
bool accepts(Engine::Object* object)
{
    return dynamic_cast<T*>(object) != nullptr;
}

// A reference cast throws std::bad_cast on an object of another type. Handlers therefore use the
// same T here as in the accepts<T> they are registered with; change one and the other has to
// follow.
template <class T>
T& as(Engine::Object& self)
{
    return dynamic_cast<T&>(self);
}

// Flags are optional for the script: a missing argument and one that is not a boolean both read as
// false, without an error.
bool flagAt(Args args, std::size_t index)
{
    if (index >= args.size())
        return false;
    const bool* flag = args[index].asBool();
    return flag != nullptr && *flag;
}

// The component T on the scene object at `index` of `list`, or null (also
// for a missing object); an object without T is an error naming `what`.
template <class T>
T* partAt(const ScriptValue::List& list, std::size_t index, const char* what, bool optional = false)
{
    Engine::GameObject* go = ObjectAt(list, index, what);
    // Null is returned only when the caller marked the part as optional; for a required part the
    // missing object is an error, so the widget's field is not overwritten with null.
    if (go == nullptr) {
        if (optional)
            return nullptr;
        throw ScriptError(std::string("SetParts: ") + what + " is missing");
    }
    T* part = go->getComponent<T>();
    // The optional flag does not excuse this case: an object that was handed over but lacks the
    // component is refused either way.
    if (part == nullptr)
        throw ScriptError(std::string("SetParts: ") + what + " (" + go->name() + ") has no such component");
    return part;
}

// Both a missing argument and one that is no list end in the error. The result is a reference, not
// a copy, so it must not be kept beyond the handler's call.
const ScriptValue::List& listAt(Args args, std::size_t index, const char* what)
{
    const ScriptValue::List* list = index < args.size() ? args[index].asList() : nullptr;
    if (list == nullptr)
        throw ScriptError(std::string(what) + ": a list is expected");
    return *list;
}

// Takes one list whose positions 0 to 10 decide the roles, so the script and this function must
// agree on the order. The fields are assigned one after another: if position 4 is refused, the
// fields of positions 0 to 3 already hold their new parts.
ScriptValue chestParts(LuaInterpreterDomain&, Engine::Object& self, Args args)
{
    auto& view = as<CardJumpOut>(self);
    const ScriptValue::List& parts = listAt(args, 0, "CardJumpOut:SetParts");
    view.lblAmount = partAt<Engine::MeshText>(parts, 0, "the amount label");
    view.lblName = partAt<Engine::Text>(parts, 1, "the name label");
    view.imgEnergy = partAt<Engine::Image>(parts, 2, "the energy image");
    view.CardImage = partAt<Engine::Image>(parts, 3, "the card picture");
    view.CardFrame = partAt<Engine::Image>(parts, 4, "the card frame");
    view.CardGlow = partAt<Engine::Image>(parts, 5, "the glow");
    view.imgItem = partAt<Engine::Image>(parts, 6, "the item image");
    view.lblItemAmount = partAt<Engine::MeshText>(parts, 7, "the item amount label");
    view.cardJumpOut = partAt<Engine::Animator>(parts, 8, "the card animator");
    view.chestBox = partAt<Engine::Animator>(parts, 9, "the chest animator");
    // The only part here that may be left out; fx is null then.
    view.fx = partAt<Engine::ParticleSystem>(parts, 10, "the burst", true);
    return {};
}

// Parses every text into a local vector before handing it to the widget, so one bad text raises an
// error and leaves the widget's present rewards untouched.
ScriptValue chestRewards(LuaInterpreterDomain&, Engine::Object& self, Args args)
{
    const ScriptValue::List& texts = listAt(args, 0, "CardJumpOut:SetRewardsData");
    std::vector<RewardItem> rewards;
    rewards.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string text = TextAt(texts, i, "CardJumpOut:SetRewardsData: a reward");
        // A card reward reads the card table, which the run may not have loaded yet.
        HotFix_Common::CardManager& cards = HotFix_Common::CardManager::Instance();
        // Init() answers with an error text on failure and with nothing on success, so the inner
        // branch is entered only when loading failed. A text that does not begin with "1 " skips
        // the load, and once Inited() is true later card rewards skip it too.
        if (text.starts_with("1 ") && !cards.Inited())
            if (std::optional<std::string> error = cards.Init())
                throw ScriptError("CardJumpOut:SetRewardsData: the card table does not load: " + *error);
        try {
            // The constructor does the parsing. Its std::invalid_argument is turned into a
            // ScriptError that names the script method; other exceptions pass through as they are.
            rewards.emplace_back(text);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(std::string("CardJumpOut:SetRewardsData: ") + e.what());
        }
    }
    // The vector is moved, not copied, and must not be read after this line. An empty list from
    // the script arrives here as an empty vector.
    as<CardJumpOut>(self).SetRewardsData(std::move(rewards));
    return {};
}

std::int32_t int32At(Args args, std::size_t index, const char* what)
{
    const std::int64_t value = IntAt(args, index, what);
    // Script integers are 64 bits wide, so the range is tested before narrowing: without the test
    // 4294967297 would come out as 1. Both limits, INT32_MIN and INT32_MAX, are accepted.
    if (value < INT32_MIN || value > INT32_MAX)
        throw ScriptError(std::string(what) + ": the number is out of range");
    return static_cast<std::int32_t>(value);
}

// A number (integers too); a value that is no finite number is an error.
float numberAt(Args args, std::size_t index, const char* what)
{
    double value = 0.0;
    // The floating-point form is tried first and the integer form second, so a script may pass 1
    // as well as 1.0. Each pointer is tested before it is read.
    if (index < args.size() && args[index].asNumber() != nullptr)
        value = *args[index].asNumber();
    else if (index < args.size() && args[index].asInt() != nullptr)
        value = static_cast<double>(*args[index].asInt());
    else
        throw ScriptError(std::string(what) + ": a number is expected");
    // Stops NaN and both infinities here, so that they do not reach a slider or a volume.
    if (!std::isfinite(value))
        throw ScriptError(std::string(what) + ": the number is not finite");
    return static_cast<float>(value);
}

// A script's function as a value listener. A value that plainly is no
// function is refused here, not at every call.
std::function<void(float)> valueListenerAt(LuaInterpreterDomain& domain, Args args, const std::string& what)
{
    // There is no direct test for a function, so the value is checked against the kinds that
    // cannot be one. Whatever is left goes on to convertDelegate(). The empty check has to stand
    // first, because the others read args[0].
    if (args.empty() || args[0].isNone() || args[0].asBool() || args[0].asInt() || args[0].asNumber() ||
        args[0].asText() || args[0].asList() || args[0].asGameObject())
        throw ScriptError(what + ": a function is expected");
    // The delegate name and the type in the any_cast belong together: any_cast wants exactly the
    // stored type and throws std::bad_any_cast for another, even one that could be converted.
    return std::any_cast<std::function<void(float)>>(
        domain.convertDelegate("Engine.Events.UnityAction<float>", args[0]));
}

// The volume as the settings hold it (its default when none is stored).
ScriptValue storedVolume(const std::string& key, float defaultValue)
{
    // Reads the settings and not the AudioManager, so a volume that is merely being previewed does
    // not show up in the answer.
    return ScriptValue(static_cast<double>(XMLManage::Instance().getFloatValue(key, defaultValue)));
}

} // namespace

namespace ShellWidgetMethods {

// The lambdas registered here capture nothing and reach their widget through self, so one table
// serves every instance of a class and stays valid after Register() returns.
void Register()
{
    NativeMethods::Add(
        "CardJumpOut", accepts<CardJumpOut>,
        {{"SetParts", chestParts},
         {"SetRewardsData", chestRewards},
         {"ShowNext", [](auto&, Engine::Object& self, Args) { return ScriptValue(as<CardJumpOut>(self).ShowNext()); }},
         {"IsAnimationEnd",
          [](auto&, Engine::Object& self, Args) { return ScriptValue(as<CardJumpOut>(self).IsAnimationEnd()); }},
         {"RewardsLeft",
          [](auto&, Engine::Object& self, Args) {
              // Converts the unsigned size to the int handed to ScriptValue.
              return ScriptValue(static_cast<int>(as<CardJumpOut>(self).rewards().size()));
          }},
         {"CurrentValue",
          [](auto&, Engine::Object& self, Args) { return ScriptValue(as<CardJumpOut>(self).currentValue()); }}});

    NativeMethods::Add(
        "RadioButton", accepts<RadioButton>,
        {{"SetId",
          [](auto&, Engine::Object& self, Args args) {
              as<RadioButton>(self).id = int32At(args, 0, "RadioButton:SetId");
              return ScriptValue();
          }},
         {"GetId", [](auto&, Engine::Object& self, Args) { return ScriptValue(as<RadioButton>(self).id); }},
         {"IsSelected",
          [](auto&, Engine::Object& self, Args) { return ScriptValue(as<RadioButton>(self).selected()); }},
         {"SetCheckMark", [](auto&, Engine::Object& self, Args args) {
              Engine::GameObject* go = ObjectAt(args, 0, "RadioButton:SetCheckMark");
              Engine::Image* image = go ? go->getComponent<Engine::Image>() : nullptr;
              // A missing object and an object without an image end in the same error, so
              // RadioImage is not set to null from a script.
              if (image == nullptr)
                  throw ScriptError("RadioButton:SetCheckMark: an object with an image is expected");
              as<RadioButton>(self).RadioImage = image;
              return ScriptValue();
          }}});

    NativeMethods::Add(
        "RadioButtonGroup", accepts<RadioButtonGroup>,
        {{"SetDefaultIndex",
          [](auto&, Engine::Object& self, Args args) {
              as<RadioButtonGroup>(self).setDefaultIndex(int32At(args, 0, "RadioButtonGroup:SetDefaultIndex"));
              return ScriptValue();
          }},
         {"AddValueChangeListener", [](LuaInterpreterDomain& domain, Engine::Object& self, Args args) {
              // Only the missing argument is caught here, before args[0] is read; judging the
              // value itself is left to convertDelegate().
              if (args.empty())
                  throw ScriptError("RadioButtonGroup:AddValueChangeListener: a function is expected");
              // This delegate takes a ScriptValue instead of a float, so valueListenerAt() cannot
              // be used, and the any_cast has to name this other signature.
              auto listener = std::any_cast<std::function<void(const ScriptValue&)>>(
                  domain.convertDelegate("RadioButtonGroup.OnValueChange", args[0]));
              // Adapts the group's callback to the script: the listener receives the clicked
              // button's scene object rather than the RadioButton, or a null object when there is
              // no button. The listener is captured by value because the local ends with this
              // handler. Each call adds an entry, so registering the same function twice leaves
              // two.
              as<RadioButtonGroup>(self).onValueChangeDelegate.emplace_back([listener](RadioButton* clicked) {
                  listener(ScriptValue(clicked ? &clicked->gameObject() : nullptr));
              });
              return ScriptValue();
          }}});

    NativeMethods::Add(
        "TabGroupSelectedLine", accepts<TabGroupSelectedLine>,
        {{"SetLineWidth",
          [](auto&, Engine::Object& self, Args args) {
              as<TabGroupSelectedLine>(self).LineWidth = int32At(args, 0, "TabGroupSelectedLine:SetLineWidth");
              return ScriptValue();
          }},
         {"ShowLine",
          [](auto&, Engine::Object& self, Args args) {
              as<TabGroupSelectedLine>(self).ShowLine(int32At(args, 0, "TabGroupSelectedLine:ShowLine"));
              return ScriptValue();
          }},
         {"ChangeLineIdx", [](auto&, Engine::Object& self, Args args) {
              as<TabGroupSelectedLine>(self).ChangeLineIdx(int32At(args, 0, "TabGroupSelectedLine:ChangeLineIdx"));
              return ScriptValue();
          }}});

    NativeMethods::Add("LabelNumberAnimation", accepts<LabelNumberAnimation>,
                       {{"SetParts",
                         [](auto&, Engine::Object& self, Args args) {
                             // Here every part is an argument of its own, unlike CardJumpOut,
                             // where one list holds them all. The arguments are copied into a list
                             // because that is what partAt() takes; their positions stay the same.
                             const ScriptValue::List parts(args.begin(), args.end());
                             auto& label = as<LabelNumberAnimation>(self);
                             // Both labels are required; if the second is refused, the first has
                             // already been replaced.
                             label.Text = partAt<Engine::MeshText>(parts, 0, "the value label");
                             label.TextChange = partAt<Engine::MeshText>(parts, 1, "the change label");
                             return ScriptValue();
                         }},
                        {"SetValue",
                         [](auto&, Engine::Object& self, Args args) {
                             // The flag may be left out: with the number alone, flagAt() finds no
                             // second argument and gives false.
                             as<LabelNumberAnimation>(self).SetValue(int32At(args, 0, "LabelNumberAnimation:SetValue"),
                                                                     flagAt(args, 1));
                             return ScriptValue();
                         }},
                        {"GetValue", [](auto&, Engine::Object& self, Args) {
                             return ScriptValue(as<LabelNumberAnimation>(self).m_nCurrentValue);
                         }}});

    NativeMethods::Add("BattleGetItemView", accepts<BattleGetItemView>,
                       {{"SetParts",
                         [](auto&, Engine::Object& self, Args args) {
                             const ScriptValue::List parts(args.begin(), args.end());
                             auto& cell = as<BattleGetItemView>(self);
                             cell.Icon = partAt<Engine::Image>(parts, 0, "the icon");
                             cell.Amount = partAt<Engine::MeshText>(parts, 1, "the amount label");
                             // From here on the parts are kept as scene objects, with no check for
                             // a component. Where ObjectAt() gives null the field becomes null,
                             // whereas the icon and the amount label above are required.
                             cell.Glow = ObjectAt(parts, 2, "the glow");
                             cell.Fx = ObjectAt(parts, 3, "the effect");
                             Engine::GameObject* item = ObjectAt(parts, 4, "the alternative cell");
                             // The field holds the transform, so a null object has to be caught
                             // before transform() is called on it.
                             cell.item = item ? &item->transform() : nullptr;
                             cell.backgroundImage = ObjectAt(parts, 5, "the background");
                             return ScriptValue();
                         }},
                        {"ShowItem", [](auto&, Engine::Object& self, Args args) {
                             // The order is icon, amount and two flags, and both flags read as
                             // false when left out. C++ does not fix the order in which the
                             // arguments are evaluated, so with a bad icon and a bad amount either
                             // error may be the one reported.
                             as<BattleGetItemView>(self).ShowItem(
                                 TextAt(args, 0, "BattleGetItemView:ShowItem: the icon"),
                                 int32At(args, 1, "BattleGetItemView:ShowItem: the amount"), flagAt(args, 2),
                                 flagAt(args, 3));
                             return ScriptValue();
                         }}});

    NativeMethods::Add("SliderView", accepts<SliderView>,
                       {{"AddValueChangedListener", [](LuaInterpreterDomain& domain, Engine::Object& self, Args args) {
                             // The function is checked and converted before the view is called, so
                             // a refused value adds no listener.
                             as<SliderView>(self).AddValueChangedListener(
                                 valueListenerAt(domain, args, "SliderView:AddValueChangedListener"));
                             return ScriptValue();
                         }}});

    // Registered under the short name "Slider" for the engine's own class; SliderView above is a
    // separate entry with its own method table.
    NativeMethods::Add("Slider", accepts<Engine::Slider>,
                       {{"SetValue",
                         [](auto&, Engine::Object& self, Args args) {
                             as<Engine::Slider>(self).setValue(numberAt(args, 0, "Slider:SetValue"));
                             return ScriptValue();
                         }},
                        {"GetValue",
                         [](auto&, Engine::Object& self, Args) {
                             // Widened to double, the form in which this file hands fractional
                             // numbers to scripts; numberAt() narrows them again on the way in.
                             return ScriptValue(static_cast<double>(as<Engine::Slider>(self).value()));
                         }},
                        // Told with the value when a press on the slider ends.
                        {"AddReleaseListener", [](LuaInterpreterDomain& domain, Engine::Object& self, Args args) {
                             as<Engine::Slider>(self).addReleaseListener(
                                 valueListenerAt(domain, args, "Slider:AddReleaseListener"));
                             return ScriptValue();
                         }}});

    // The volumes: changing one plays at it and stores it in the settings;
    // previewing one plays at it and leaves the storing to the next change.
    NativeMethods::Add(
        "AudioManager", accepts<AudioManager>,
        {{"ChangeMusicVolume",
          [](auto&, Engine::Object& self, Args args) {
              as<AudioManager>(self).ChangeMusicVolume(numberAt(args, 0, "AudioManager:ChangeMusicVolume"));
              return ScriptValue();
          }},
         {"ChangeEffectVolume",
          [](auto&, Engine::Object& self, Args args) {
              as<AudioManager>(self).ChangeEffectVolume(numberAt(args, 0, "AudioManager:ChangeEffectVolume"));
              return ScriptValue();
          }},
         {"PreviewMusicVolume",
          [](auto&, Engine::Object& self, Args args) {
              as<AudioManager>(self).PreviewMusicVolume(numberAt(args, 0, "AudioManager:PreviewMusicVolume"));
              return ScriptValue();
          }},
         {"PreviewEffectVolume",
          [](auto&, Engine::Object& self, Args args) {
              as<AudioManager>(self).PreviewEffectVolume(numberAt(args, 0, "AudioManager:PreviewEffectVolume"));
              return ScriptValue();
          }},
         {"MusicVolume",
          [](auto&, Engine::Object&, Args) {
              // The object is not used: the answer depends on the stored setting alone, so each
              // AudioManager instance would give the same one.
              return storedVolume(AudioManager::KeyMusicVolume, AudioManager::DefaultMusicVolume);
          }},
         {"EffectVolume", [](auto&, Engine::Object&, Args) {
              return storedVolume(AudioManager::KeyEffectVolume, AudioManager::DefaultEffectVolume);
          }}});

    NativeMethods::Add(
        "AdventureTowerView", accepts<AdventureTowerView>,
        {{"SetId",
          [](auto&, Engine::Object& self, Args args) {
              as<AdventureTowerView>(self).id = int32At(args, 0, "AdventureTowerView:SetId");
              return ScriptValue();
          }},
         {"GetId", [](auto&, Engine::Object& self, Args) { return ScriptValue(as<AdventureTowerView>(self).id); }},
         {"SetAnimation",
          [](auto&, Engine::Object& self, Args args) {
              as<AdventureTowerView>(self).setAnimation(TextAt(args, 0, "AdventureTowerView:SetAnimation"));
              return ScriptValue();
          }},
         {"SetName",
          [](auto&, Engine::Object& self, Args args) {
              as<AdventureTowerView>(self).setName(TextAt(args, 0, "AdventureTowerView:SetName"));
              return ScriptValue();
          }},
         {"SetNameLabel",
          [](auto&, Engine::Object& self, Args args) {
              // partAt() works on a list, so even this single argument is wrapped in one. The
              // label is required, and an object without a MeshText is refused.
              const ScriptValue::List parts(args.begin(), args.end());
              as<AdventureTowerView>(self).lblName = partAt<Engine::MeshText>(parts, 0, "the stage label");
              return ScriptValue();
          }},
         {"ShowHead",
          [](auto&, Engine::Object& self, Args args) {
              // The flag comes first, then two integers. Both integers are read and range-checked
              // even when the flag is false, so the script cannot use the flag to get an
              // out-of-range number accepted.
              as<AdventureTowerView>(self).showHead(flagAt(args, 0), int32At(args, 1, "AdventureTowerView:ShowHead"),
                                                    int32At(args, 2, "AdventureTowerView:ShowHead"));
              return ScriptValue();
          }},
         {"ShowRewardCard", [](auto&, Engine::Object& self, Args args) {
              // As with ShowHead, the number and the text are converted whatever the flag says,
              // and a failing conversion means the view is not called.
              as<AdventureTowerView>(self).ShowRewardCard(flagAt(args, 0),
                                                          int32At(args, 1, "AdventureTowerView:ShowRewardCard"),
                                                          TextAt(args, 2, "AdventureTowerView:ShowRewardCard"));
              return ScriptValue();
          }}});

    NativeMethods::Add("RaceView", accepts<RaceView>,
                       {{"ShowRace",
                         [](auto&, Engine::Object& self, Args args) {
                             // Both arguments are texts, so each message names its own argument;
                             // the method name alone would not tell the script which one was
                             // refused.
                             as<RaceView>(self).ShowRace(TextAt(args, 0, "RaceView:ShowRace: the skeleton"),
                                                         TextAt(args, 1, "RaceView:ShowRace: the skin"));
                             return ScriptValue();
                         }},
                        {"ShowLevelUp", [](auto&, Engine::Object& self, Args) {
                             // Reads no arguments, so extra ones from the script are ignored here,
                             // as in the other handlers that leave Args unnamed.
                             as<RaceView>(self).ShowLevelUp();
                             return ScriptValue();
                         }}});
}

} // namespace ShellWidgetMethods
