#pragma once
// Server configuration values for the battle tests: short builders, and keys
// set on the one ConfigDataUtils through a whole configuration object (with
// the two keys every object must carry).

#include "services/config/ConfigDataUtils.h"
#include "services/config/ConfigValue.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace BattleTest {

inline ConfigValue Text(std::string text) { return ConfigValue(std::move(text)); }

inline ConfigValue List(ConfigValue::Array items) { return ConfigValue(std::move(items)); }

inline ConfigValue List(std::initializer_list<const char*> texts)
{
    ConfigValue::Array items;
    for (const char* t : texts)
        items.emplace_back(std::string(t));
    return ConfigValue(std::move(items));
}

inline ConfigValue::Object& ConfigObject()
{
    static ConfigValue::Object object;
    return object;
}

inline void ApplyConfig()
{
    ConfigValue::Object object = ConfigObject();
    object["fix_time"] = ConfigValue(std::int64_t{0});
    object["pay_list"] = ConfigValue(ConfigValue::Array{});
    ASSERT_TRUE(ConfigDataUtils::Instance().setData(ConfigValue(std::move(object))));
}

inline void SetConfig(const std::string& key, ConfigValue value)
{
    ConfigObject()[key] = std::move(value);
    ApplyConfig();
}

inline void ClearConfig()
{
    ConfigObject().clear();
    ApplyConfig();
}

} // namespace BattleTest
