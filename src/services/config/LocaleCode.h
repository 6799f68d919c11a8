#pragma once
// The code of the current locale ("zh-cn" until the locale manager selects
// another), kept below the locale folder for the code that only names files by
// it: the bundle loaders fetch the per-locale bundle files of this code.
// LocaleManager::CurrentLocale is this value; only the locale manager changes it.

#include <string>

class LocaleCode {
public:
    static inline std::string Current = "zh-cn";
};
