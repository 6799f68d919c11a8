/*
 * Translates between platform names, numbers and enumeration values through one table, and keeps
 * the current platform on top of that. SetPlatformId relies on ParsePlatform, which accepts just
 * the values listed in the table, so a new platform needs an entry there.
 */
#include "services/sdk/SDKBase.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, SDKBase::Platform>, 11> kPlatforms{{
    {"None", SDKBase::Platform::None},
    {"Xiaomi", SDKBase::Platform::Xiaomi},
    {"Vivo", SDKBase::Platform::Vivo},
    {"Oppo", SDKBase::Platform::Oppo},
    {"Tencent", SDKBase::Platform::Tencent},
    {"Huawei", SDKBase::Platform::Huawei},
    {"Taptap", SDKBase::Platform::Taptap},
    {"iOS", SDKBase::Platform::iOS},
    {"Honor", SDKBase::Platform::Honor},
    {"WXMinigame", SDKBase::Platform::WXMinigame},
    {"Google", SDKBase::Platform::Google},
}};

} // namespace

std::string_view SDKBase::PlatformEnumName(Platform platform) noexcept
{
    for (const auto& [name, value] : kPlatforms)
        if (value == platform)
            return name;
    return {};
}

std::optional<SDKBase::Platform> SDKBase::ParsePlatform(std::string_view text) noexcept
{
    // IsNumber is true for empty text, which would otherwise be read as 0 and give None.
    if (text.empty())
        return std::nullopt;
    if (IsNumber(text)) {
        // Leading zeros are allowed; more digits than any defined value has are not.
        std::size_t first = text.find_first_not_of('0');
        // "007" becomes "7", and "000", which has no other digit, becomes "0".
        std::string_view digits = first == std::string_view::npos ? std::string_view("0") : text.substr(first);
        // Two digits keep the value at 99 or less, so the sum below cannot overflow.
        if (digits.size() > 2)
            return std::nullopt;
        int value = 0;
        for (char c : digits)
            value = value * 10 + (c - '0');
        for (const auto& entry : kPlatforms)
            if (static_cast<int>(entry.second) == value)
                return entry.second;
        return std::nullopt;
    }
    for (const auto& [name, value] : kPlatforms)
        if (name == text)
            return value;
    return std::nullopt;
}

SDKBase::SDKBase() { SetPlatformId("None"); }

void SDKBase::SetPlatformId(std::string_view platformIdStr)
{
    if (platformIdStr.empty())
        return;
    // Reset before parsing: "11" after "Xiaomi" leaves None with the name "Xiaomi".
    platformId = Platform::None;
    if (std::optional<Platform> parsed = ParsePlatform(platformIdStr)) {
        platformName = std::string(platformIdStr);
        platformId = *parsed;
    }
}

bool SDKBase::IsNumber(std::string_view value) noexcept
{
    for (char c : value)
        if (c < '0' || c > '9')
            return false;
    return true;
}
