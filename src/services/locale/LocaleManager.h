#pragma once
// Localisation: the four locales the client ships, the player's choice in the
// settings file, the texts of the current locale in tables by type, catalog
// and id, and the switch of locale at run time (tables, locale-bound bundles,
// then every registered callback). All state is static; main thread only.
//
// A load builds the new tables aside and replaces the old ones only when the
// whole load succeeded, so a failed reload leaves the previous tables intact.
//
// The class is also a component: the native SDK bridge puts one on a scene
// object "LocaleManager" when the SDK has started; it keeps its object across
// scene loads and runs the start-up selection when it starts. It does
// nothing else; all state stays static.

#include "services/config/LocaleCode.h"
#include "services/locale/LocaleChangeDelegate.h"
#include "services/locale/LocaleTableData.h"

#include "engine/Component.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LocaleManager final : public Engine::Component {
public:
    using OnLocaleChange = LocaleChangeDelegate::Callback;

    static inline const std::array<std::string, 4> Locale = {"en-us", "es-es", "zh-tw", "zh-cn"};
    static inline const std::vector<std::string> Locale_Desc = {"English", "Español", "中文（繁体）", "中文（简体）"};
    static inline const std::vector<std::string> Locale_Suffix = {"en_US", "es_ES", "zh_TW", "zh_CN"};
    static inline LocaleChangeDelegate onLocaleChangeDelegate;
    // The two always change together. CurrentLocale is LocaleCode::Current,
    // which the bundle loaders read.
    static inline std::string& CurrentLocale = LocaleCode::Current;
    static inline int CurrentLocaleIndex = 3;
    // The settings-file key of the chosen locale.
    static inline const std::string Key = "Locale";
    // The catalog a text lookup uses when it names none ("null"). Named
    // NULL_CATALOG: NULL is a macro in C++.
    static inline const std::string NULL_CATALOG = "null";

    static inline const std::string SYSTEM = "system";
    static inline const std::string CARD_NAME = "cardname";
    static inline const std::string CARD_DESC = "carddesc";
    static inline const std::string ACHIEVEMENT = "achievement";
    static inline const std::string NAV_HELP = "navhelp";
    static inline const std::string ERROR = "error";
    static inline const std::string ADVICTORY_DESC = "advictorydesc";
    static inline const std::string CARD_LEVEL_DESC = "cardleveldesc";
    static inline const std::string FRAME_DESC = "framedesc";
    static inline const std::string HEAD_DESC = "headdesc";
    static inline const std::string QUEST_DAILY_NAME = "questdailyname";
    static inline const std::string QUEST_DAILY_DESC = "questdailydesc";
    static inline const std::string QUEST_NOVICE_DESC = "questnovicedesc";
    static inline const std::string REWARD_NAME = "rewardname";
    static inline const std::string REWARD_DESC = "rewarddesc";
    static inline const std::string SHOP_BOX_ITEMS_NAME = "shopboxitemsname";
    static inline const std::string SHOP_BOX_ITEMS_DESC = "shopboxitemsdesc";
    static inline const std::string SHOP_BOX_NAME = "shopboxname";
    static inline const std::string SHOP_BOX_DESC = "shopboxdesc";
    static inline const std::string MAIL = "mail";
    static inline const std::string ARENA_LADDER = "arena_ladder";
    static inline const std::string LOTTERY_BOX_NAME = "lotteryboxname";
    static inline const std::string MAP_DIALOGUE_DESC = "mapdialoguedesc";
    static inline const std::string ADVENTURE_TITLE = "adventure_title";
    static inline const std::string ADVENTURE_DESC = "adventure_desc";

    // The loaded tables of the current locale.
    static inline std::map<std::string, LocaleTableData, std::less<>> Tables;

    // Hooks the neighbouring services set: the platform SDK's system locale
    // (none set: "zh-cn"), and the reset of audio's voice-missing flag.
    static inline std::function<std::string()> SystemLocaleProvider;
    static inline std::function<void()> ClearLocaleVoiceNull;

    // Text lookup: no such table, or no such catalog: the empty text; an empty
    // catalog means "null"; a missing id: none; a list entry: the empty text.
    [[nodiscard]] static std::optional<std::string> GetStringById(std::string_view type, std::string_view catalog,
                                                                  std::string_view id);
    // List lookup: no such table or catalog: an empty list; a list entry with
    // texts: those; anything else: none. The catalog is used as given.
    [[nodiscard]] static std::optional<std::vector<std::string>> GetStringsById(std::string_view type,
                                                                                std::string_view catalog,
                                                                                std::string_view id);
    [[nodiscard]] static const std::string& GetCurrentLocale() noexcept { return CurrentLocale; }
    [[nodiscard]] static int GetCurrentLocaleIndex() noexcept { return CurrentLocaleIndex; }
    [[nodiscard]] static const std::string& GetCurrentLocaleSuffix();

    // What the "LocaleManager" component does when it starts: the stored
    // locale (or the system's) becomes current when it is listed, then the
    // tables load. No bundle reload, no callbacks.
    static void StartupSelection();

    // Switches to `locale` (unlisted or empty codes keep the current locale
    // but are stored), reloads the tables, stores the choice, reloads the
    // locale-bound bundles and then calls every registered callback. When the
    // tables cannot be loaded the switch is undone: the previous locale and
    // tables stay, nothing is stored, reloaded or called (logged).
    static void ChangeLocale(const std::string& locale);

    // Loads "Json/locale/<code>.json" and the adventure dialogues of the
    // current locale; false (logged) when either is missing or broken, the
    // tables then unchanged.
    static bool InitLocalJson();
    // Replaces the tables from a locale table file's text, then loads the
    // dialogue file; all or nothing as InitLocalJson.
    static bool InitLocaleFromData(std::string_view json);
    // Adds the table "mapdialoguedesc" from a dialogue file's text; false
    // (logged) when it is broken or the table is already loaded.
    static bool InitMapDialogueLocaleFromData(std::string_view json);

    // Reloads "locale/images", "ui/mainscenes" and the common template bundle
    // one after the other on the bundle manager, then calls the callbacks on a
    // later frame. A newer call supersedes a chain still running: only the
    // newest calls back. Without a running engine there is nothing to reload:
    // the callbacks run at once.
    static void ChangeImageLocale();
    // Reloads "locale/voice" on the bundle manager.
    static void ChangeVoiceLocale();

protected:
    void awake() override;
    void start() override;

private:
    using TableMap = std::map<std::string, LocaleTableData, std::less<>>;
    [[nodiscard]] static bool buildTables(std::string_view json, const std::string& source, TableMap& out);
    [[nodiscard]] static bool addDialogueTable(std::string_view json, const std::string& source, TableMap& tables);
    [[nodiscard]] static std::string localeFile();
    [[nodiscard]] static std::string dialogueFile();
    static bool select(const std::string& code);

    // Raised by every ChangeImageLocale; a reload chain goes on only while it
    // holds the latest value, so two quick switches call back once.
    static inline std::uint64_t s_imageReloads = 0;
};
