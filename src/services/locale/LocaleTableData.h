#pragma once
// One localisation table: catalogs of entries by id. An entry is a plain text,
// or a list of texts when its text is a JSON array ("[...]").

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LocaleTableData {
public:
    class LineData {
    public:
        // A text beginning with "[" and ending with "]" is a list entry: each
        // element's text form is one text of the list. None when such a text
        // is not a valid JSON array.
        [[nodiscard]] static std::optional<LineData> FromText(const std::string& text);
        // A plain entry, whatever the text looks like.
        [[nodiscard]] static LineData PlainText(std::string text);

        // Set for plain entries only.
        [[nodiscard]] const std::optional<std::string>& Text() const noexcept { return m_Text; }
        // Set for list entries only.
        [[nodiscard]] const std::optional<std::vector<std::string>>& Array() const noexcept { return m_TextArray; }
        // True for a list holding at least one text.
        [[nodiscard]] bool IsArray() const noexcept { return m_TextArray && !m_TextArray->empty(); }

    private:
        std::optional<std::string> m_Text;
        std::optional<std::vector<std::string>> m_TextArray;
    };

    class CatalogData {
    public:
        // False when `id` is already present.
        [[nodiscard]] bool AddLine(const std::string& id, LineData line);
        // None when `id` is missing or names a list.
        [[nodiscard]] std::optional<std::string> GetText(std::string_view id) const;
        [[nodiscard]] std::optional<std::vector<std::string>> GetTexts(std::string_view id) const;
        [[nodiscard]] const LineData* Find(std::string_view id) const;

    private:
        std::map<std::string, LineData, std::less<>> m_dictDatas;
    };

    enum class LoadError { None, NotAnArray, Duplicate };

    // Builds a table from a JSON array of rows [catalog, id, text, ...] whose
    // elements are taken by their text form (a string's characters, a number
    // in decimal, anything else as its JSON text). A row that is not an array
    // of at least three elements is logged (naming `source`) and left out; a
    // text in brackets that is not a valid JSON array is kept as plain text,
    // with a warning. A repeated id in one catalog fails the whole table
    // ("key is duplicated!").
    [[nodiscard]] static std::optional<LocaleTableData> FromRows(const nlohmann::json& rows, const std::string& source,
                                                                 LoadError& error);

    // Creates the catalog on first use. False when the id is already in it.
    [[nodiscard]] bool AddLine(const std::string& catalog, const std::string& id, LineData line);

    // Missing catalog: the empty text; missing id: none; list entry: the empty text.
    [[nodiscard]] std::optional<std::string> GetStringByCatalogAndId(std::string_view catalog,
                                                                     std::string_view id) const;
    // Missing catalog: an empty list; a list entry: its texts; anything else: none.
    [[nodiscard]] std::optional<std::vector<std::string>> GetStringsByCatalogAndId(std::string_view catalog,
                                                                                   std::string_view id) const;

    // The text form of one row element.
    [[nodiscard]] static std::string TextForm(const nlohmann::json& value);

private:
    std::map<std::string, CatalogData, std::less<>> m_catalogDatas;
};
