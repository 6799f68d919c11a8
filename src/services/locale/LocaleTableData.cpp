/*
 * Turns JSON rows into catalogs of entries and answers lookups on them. FromRows() brings the
 * first three elements of a row to text, lets LineData decide between plain text and list, and
 * files the entry through AddLine(), which refuses a repeated id. Lookups go from catalog to id
 * and keep a missing catalog (an empty result) apart from a missing id (no value).
 */
#include "services/locale/LocaleTableData.h"

#include "services/util/EngineTools.h"

#include "engine/JsonText.h"

#include <nlohmann/json.hpp>

std::string LocaleTableData::TextForm(const nlohmann::json& value)
{
    // A string is taken directly because dump() would add quotes and escapes; the number 12
    // becomes "12" through dump().
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

std::optional<LocaleTableData::LineData> LocaleTableData::LineData::FromText(const std::string& text)
{
    LineData line;
    // The size is tested first because front() and back() must not be called on an empty string.
    // The text ["a", 5] becomes the list "a", "5", while [Boss] is not valid JSON and gives no
    // entry.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        std::string error;
        std::optional<nlohmann::json> list = Engine::JsonText::Parse(text, error);
        if (!list || !list->is_array())
            return std::nullopt;
        std::vector<std::string> texts;
        texts.reserve(list->size());
        for (const nlohmann::json& element : *list)
            texts.push_back(TextForm(element));
        // One of the two members is set, never both. For the text "[]" the list is set but empty,
        // so IsArray() is false and Text() has no value.
        line.m_TextArray = std::move(texts);
    } else {
        line.m_Text = text;
    }
    return line;
}

LocaleTableData::LineData LocaleTableData::LineData::PlainText(std::string text)
{
    LineData line;
    line.m_Text = std::move(text);
    return line;
}

bool LocaleTableData::CatalogData::AddLine(const std::string& id, LineData line)
{
    // On a repeated id the entry already there stays, and the false result lets FromRows() report
    // the duplicate.
    return m_dictDatas.emplace(id, std::move(line)).second;
}

const LocaleTableData::LineData* LocaleTableData::CatalogData::Find(std::string_view id) const
{
    auto it = m_dictDatas.find(id);
    return it == m_dictDatas.end() ? nullptr : &it->second;
}

std::optional<std::string> LocaleTableData::CatalogData::GetText(std::string_view id) const
{
    const LineData* line = Find(id);
    // A list entry has no plain text, so it gives no value, just as a missing id does.
    return line != nullptr ? line->Text() : std::nullopt;
}

std::optional<std::vector<std::string>> LocaleTableData::CatalogData::GetTexts(std::string_view id) const
{
    const LineData* line = Find(id);
    // An empty list also fails IsArray() and gives no value.
    if (line == nullptr || !line->IsArray())
        return std::nullopt;
    return line->Array();
}

bool LocaleTableData::AddLine(const std::string& catalog, const std::string& id, LineData line)
{
    // operator[] creates a missing catalog, so rows of one catalog need not stand together.
    return m_catalogDatas[catalog].AddLine(id, std::move(line));
}

std::optional<std::string> LocaleTableData::GetStringByCatalogAndId(std::string_view catalog, std::string_view id) const
{
    auto it = m_catalogDatas.find(catalog);
    if (it == m_catalogDatas.end())
        return std::string();
    const LineData* line = it->second.Find(id);
    if (line == nullptr)
        return std::nullopt;
    // A list with texts gives an empty string here; its contents are reached through
    // GetStringsByCatalogAndId().
    if (line->IsArray())
        return std::string();
    return line->Text();
}

std::optional<std::vector<std::string>> LocaleTableData::GetStringsByCatalogAndId(std::string_view catalog,
                                                                                  std::string_view id) const
{
    auto it = m_catalogDatas.find(catalog);
    if (it == m_catalogDatas.end())
        return std::vector<std::string>();
    return it->second.GetTexts(id);
}

std::optional<LocaleTableData> LocaleTableData::FromRows(const nlohmann::json& rows, const std::string& source,
                                                         LoadError& error)
{
    error = LoadError::None;
    if (!rows.is_array()) {
        EngineTools::LogError("locale table " + source + ": not an array of rows");
        error = LoadError::NotAnArray;
        return std::nullopt;
    }
    LocaleTableData table;
    std::size_t index = 0;
    for (const nlohmann::json& row : rows) {
        // The index starts at 0 and counts rows that are left out too, so a logged number is the
        // row's position in the source array.
        const std::string where = source + " row " + std::to_string(index++);
        if (!row.is_array() || row.size() < 3) {
            EngineTools::LogError("locale table " + where + ": needs catalog, id and text; row left out");
            // A short row does not fail the table, and `error` stays None.
            continue;
        }
        // Ids are compared by their text form, so the number 7 and the string "7" in one catalog
        // count as the same id.
        const std::string catalog = TextForm(row[0]);
        const std::string id = TextForm(row[1]);
        std::string text = TextForm(row[2]);
        std::optional<LineData> line = LineData::FromText(text);
        if (!line) {
            // Brackets alone do not make a list ("[Boss] arrives"): the text is shown as written.
            EngineTools::LogWarning("locale table " + where +
                                    ": text in brackets is not a JSON array; kept as plain text");
            // `text` is still whole here because FromText() took it by const reference; it can be
            // moved now as nothing reads it afterwards.
            line = LineData::PlainText(std::move(text));
        }
        if (!table.AddLine(catalog, id, std::move(*line))) {
            EngineTools::LogError("locale table " + where + " (" + catalog + ", " + id + "): key is duplicated!");
            error = LoadError::Duplicate;
            // Returning no value drops the rows gathered so far, and the locale or dialogue load
            // that asked for this table fails with it.
            return std::nullopt;
        }
    }
    return table;
}
