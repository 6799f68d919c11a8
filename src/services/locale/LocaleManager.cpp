/*
 * Selects a locale, loads its texts into the shared tables and drives a switch while the program
 * runs. The file paths are derived from the current locale code, so select() has to run before
 * InitLocalJson(). A load passes from there through InitLocaleFromData(), which stages the locale
 * file's tables and the dialogue table together before publishing them. ChangeLocale() adds the
 * rollback, the stored choice and the bundle reloads, whose last step calls the registered
 * callbacks.
 */
#include "services/locale/LocaleManager.h"

#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/config/XMLManage.h"
#include "services/util/EngineTools.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Runtime.h"

#include <nlohmann/json.hpp>

void LocaleManager::awake() { gameObject().dontDestroyOnLoad(); }

void LocaleManager::start() { StartupSelection(); }

const std::string& LocaleManager::GetCurrentLocaleSuffix()
{
    // The suffixes stand in the same order as `Locale`, so one index serves both: 3 is "zh-cn" and
    // "zh_CN". A locale added to one list needs its entry at the same place in the other.
    return Locale_Suffix.at(static_cast<std::size_t>(CurrentLocaleIndex));
}

std::optional<std::string> LocaleManager::GetStringById(std::string_view type, std::string_view catalog,
                                                        std::string_view id)
{
    auto table = Tables.find(type);
    if (table == Tables.end())
        return std::string();
    return table->second.GetStringByCatalogAndId(catalog.empty() ? std::string_view(NULL_CATALOG) : catalog, id);
}

std::optional<std::vector<std::string>> LocaleManager::GetStringsById(std::string_view type, std::string_view catalog,
                                                                      std::string_view id)
{
    auto table = Tables.find(type);
    if (table == Tables.end())
        return std::vector<std::string>();
    return table->second.GetStringsByCatalogAndId(catalog, id);
}

// For "zh-tw" this gives "Json/locale/zh-tw.json".
std::string LocaleManager::localeFile() { return "Json/locale/" + CurrentLocale + ".json"; }

std::string LocaleManager::dialogueFile()
{
    return "Json/locale/summary_adventure_dialogue-" + CurrentLocale + ".json";
}

// Sets code and index together from the matching row, so "zh-tw" gives index 2. An unlisted code
// changes neither and returns false.
bool LocaleManager::select(const std::string& code)
{
    for (std::size_t row = 0; row < Locale.size(); ++row) {
        if (Locale[row] == code) {
            CurrentLocale = Locale[row];
            CurrentLocaleIndex = static_cast<int>(row);
            return true;
        }
    }
    return false;
}

bool LocaleManager::buildTables(std::string_view json, const std::string& source, TableMap& out)
{
    std::string parseError;
    std::optional<nlohmann::json> doc = Engine::JsonText::Parse(json, parseError);
    if (!doc || !doc->is_object()) {
        EngineTools::LogError("locale file " + source + ": not a JSON object of tables" +
                              (doc ? std::string() : " (" + parseError + ")"));
        return false;
    }
    // Tables gather in a local map, so a bad table halfway through leaves `out` as it was. One
    // table that cannot be built fails the whole file.
    TableMap tables;
    for (const auto& [type, rows] : doc->items()) {
        LocaleTableData::LoadError error = LocaleTableData::LoadError::None;
        std::optional<LocaleTableData> table = LocaleTableData::FromRows(rows, source + " table " + type, error);
        if (!table)
            return false;
        tables.emplace(type, std::move(*table));
    }
    out = std::move(tables);
    return true;
}

bool LocaleManager::addDialogueTable(std::string_view json, const std::string& source, TableMap& tables)
{
    std::string parseError;
    std::optional<nlohmann::json> rows = Engine::JsonText::Parse(json, parseError);
    if (!rows) {
        EngineTools::LogError("dialogue file " + source + ": not JSON (" + parseError + ")");
        return false;
    }
    LocaleTableData::LoadError error = LocaleTableData::LoadError::None;
    std::optional<LocaleTableData> table = LocaleTableData::FromRows(*rows, source, error);
    if (!table)
        return false;
    // emplace() does not overwrite, so a locale file that itself holds a table of this name makes
    // the dialogue load fail. The insertion is the last step, which leaves `tables` unchanged on
    // every failure.
    if (!tables.emplace(MAP_DIALOGUE_DESC, std::move(*table)).second) {
        EngineTools::LogError("dialogue file " + source + ": table " + MAP_DIALOGUE_DESC + " is already loaded");
        return false;
    }
    return true;
}

bool LocaleManager::InitLocaleFromData(std::string_view json)
{
    TableMap staged;
    if (!buildTables(json, localeFile(), staged))
        return false;
    const std::string dialogue = dialogueFile();
    std::optional<std::string> text = SimpleLoader::LoadText(dialogue, true);
    if (!text) {
        EngineTools::LogError("dialogue file " + dialogue + " is missing");
        return false;
    }
    if (!addDialogueTable(*text, dialogue, staged))
        return false;
    // Reached only when both files have been built; until here lookups still see the previous
    // tables.
    Tables = std::move(staged);
    return true;
}

bool LocaleManager::InitMapDialogueLocaleFromData(std::string_view json)
{
    // Works on the live tables instead of a staged copy, so it fails once a full load has already
    // brought in the dialogue table.
    return addDialogueTable(json, dialogueFile(), Tables);
}

bool LocaleManager::InitLocalJson()
{
    const std::string file = localeFile();
    std::optional<std::string> text = SimpleLoader::LoadText(file, true);
    if (!text) {
        EngineTools::LogError("locale file " + file + " is missing");
        return false;
    }
    return InitLocaleFromData(*text);
}

void LocaleManager::StartupSelection()
{
    // The stored choice comes first, then the system's locale, then "zh-cn". The system is asked
    // only when nothing is stored.
    std::string candidate = XMLManage::Instance().getVal(Key);
    if (candidate.empty())
        candidate = SystemLocaleProvider ? SystemLocaleProvider() : std::string("zh-cn");
    // The result is not needed: with an unlisted code the locale stays as it was, and the tables
    // are loaded for that one.
    select(candidate);
    if (ClearLocaleVoiceNull)
        ClearLocaleVoiceNull();
    InitLocalJson();
}

void LocaleManager::ChangeLocale(const std::string& locale)
{
    if (locale == CurrentLocale)
        return;
    // Kept for the rollback, because the new code must already be current while its files are
    // being loaded.
    const std::string previous = CurrentLocale;
    const int previousIndex = CurrentLocaleIndex;
    if (!locale.empty())
        select(locale);
    if (ClearLocaleVoiceNull)
        ClearLocaleVoiceNull();
    if (!InitLocalJson()) {
        EngineTools::LogError("locale switch to \"" + locale + "\" failed; staying with " + previous);
        // Code and index go back together. The tables need no undoing, since a failed load has not
        // replaced them.
        CurrentLocale = previous;
        CurrentLocaleIndex = previousIndex;
        return;
    }
    // Stores the requested code, which for an unlisted one differs from `CurrentLocale`: asking
    // for "fr-fr" while on "en-us" reloads "en-us" but stores "fr-fr".
    XMLManage::Instance().Change(Key, locale);
    // Comes after the table load because the callbacks at its end read the new tables. The voice
    // reload is started without waiting for this chain.
    ChangeImageLocale();
    ChangeVoiceLocale();
}

void LocaleManager::ChangeImageLocale()
{
    // Each chain carries its own number: if a second switch raises the counter from 1 to 2, the
    // first chain finds 1 != 2 at its next step and stops.
    const std::uint64_t chain = ++s_imageReloads;
    if (Engine::Runtime::current() == nullptr) {
        onLocaleChangeDelegate.invoke();
        return;
    }
    // Each step goes on only while no newer switch has started its own chain:
    // the newer one reloads the same bundles for the newer locale and calls back.
    ABManager* manager = ABManager::getInstance();
    // The steps are nested so that one bundle follows another, and the callbacks come last because
    // image widgets load their sprites again from them.
    manager->startRoutine(manager->_UnloadAB(ABManager::LocaleImages, [chain] {
        if (chain != s_imageReloads)
            return;
        ABManager* m = ABManager::getInstance();
        m->startRoutine(m->_UnloadAB(ABManager::UiMainScenes, [chain] {
            if (chain != s_imageReloads)
                return;
            ABManager* last = ABManager::getInstance();
            last->startRoutine(last->_UnloadAB(ABManager::TemplateCommon, [chain] {
                if (chain == s_imageReloads)
                    onLocaleChangeDelegate.invoke();
            }));
        }));
    }));
}

void LocaleManager::ChangeVoiceLocale()
{
    if (Engine::Runtime::current() == nullptr)
        return;
    ABManager* manager = ABManager::getInstance();
    // No completion step is passed; nothing here waits for the voice bundle.
    manager->startRoutine(manager->_UnloadAB(ABManager::LocaleVoice, nullptr));
}
