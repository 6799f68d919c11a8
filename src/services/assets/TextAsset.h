#pragma once
// A text asset from a bundle (tables, locale texts, any .txt/.json/.bytes
// file): its name and its bytes, taken as UTF-8 text.

#include "services/assets/AssetBundle.h"

#include <memory>
#include <string>

class TextAsset {
public:
    TextAsset(std::string name, std::string bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const std::string& text() const noexcept { return m_bytes; }
    [[nodiscard]] const std::string& bytes() const noexcept { return m_bytes; }

    // Loader hook: text assets are the entries of kind Text.
    static constexpr AssetKind kKind = AssetKind::Text;
    [[nodiscard]] static std::shared_ptr<TextAsset> FromAsset(const AssetBundle::Asset& asset)
    {
        return std::make_shared<TextAsset>(asset.name, asset.bytes);
    }

private:
    std::string m_name;
    std::string m_bytes;
};
