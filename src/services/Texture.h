#pragma once
// A texture from a bundle: a PNG image, kept encoded; its size is read from
// the image header. Decoding is the renderer's business.

#include "services/AssetBundle.h"

#include <cstdint>
#include <memory>
#include <string>

class Texture {
public:
    Texture(std::string name, std::uint32_t width, std::uint32_t height, std::string encoded)
        : m_name(std::move(name)), m_width(width), m_height(height), m_encoded(std::move(encoded))
    {}

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] std::uint32_t width() const noexcept { return m_width; }
    [[nodiscard]] std::uint32_t height() const noexcept { return m_height; }
    [[nodiscard]] const std::string& encoded() const noexcept { return m_encoded; }

    // Loader hook: none (logged) when the entry is not a PNG image with a
    // valid header.
    static constexpr AssetKind kKind = AssetKind::Texture;
    [[nodiscard]] static std::shared_ptr<Texture> FromAsset(const AssetBundle::Asset& asset);

private:
    std::string m_name;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::string m_encoded;
};
