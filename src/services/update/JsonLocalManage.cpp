/*
 * Keeps an array of connection-failure records on disk and rewrites the whole file for each new
 * one. Change reads the present array, appends a record and hands the text to ResetJson, which
 * does the writing. No record is held in memory between calls, so the file itself is the state.
 */
#include "services/update/JsonLocalManage.h"

#include "services/config/ConfigDataUtils.h"
#include "services/config/ResourcePathManager.h"
#include "services/detail/Utf8Text.h"
#include "services/update/VersionConfig.h"
#include "services/util/AtomicFile.h"
#include "services/util/EngineTools.h"

#include "engine/JsonText.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

// The path is fixed when the instance is made, so a later change of the persistent data folder has
// no effect until ResetInstance() has dropped it.
JsonLocalManage& JsonLocalManage::Instance()
{
    if (JsonLocalManage* existing = _instance.get())
        return *existing;
    std::lock_guard lock(_lock);
    if (!_instance)
        _instance =
            std::make_unique<JsonLocalManage>(ResourcePathManager::Instance().GetPersistentDataPath() + kFileName);
    return *_instance;
}

void JsonLocalManage::ResetInstance()
{
    // A reference taken from Instance() before this call dangles afterwards, so callers must not
    // store one across it.
    std::lock_guard lock(_lock);
    _instance.reset();
}

std::string JsonLocalManage::Base64(const std::string& bytes)
{
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 5 bytes give 4 * 2 + 1 = 9, of which the returned count covers 8.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

bool JsonLocalManage::Change(const std::string& error, const std::string& tips, const std::string& mCommand)
{
    // JSON holds only UTF-8 text; the error text goes in as Base64 of its bytes.
    const std::pair<const char*, const std::string*> texts[] = {{"tips", &tips},
                                                                {"command", &mCommand},
                                                                {"app_version", &VersionConfig::app_version},
                                                                {"res_version", &VersionConfig::res_version}};
    // Checked before the file is touched, because dump() below throws on text that is not UTF-8.
    for (const auto& [field, text] : texts)
        if (const std::optional<std::size_t> at = ServicesDetail::firstNonUtf8Byte(*text)) {
            EngineTools::LogError("connection records " + path + ": \"" + field + "\" is not UTF-8 text (byte " +
                                  std::to_string(*at) + "); record dropped");
            return false;
        }
    // Ordered: the keys are written in the record's field order.
    const nlohmann::ordered_json record = {
        {"error", Base64(error)},
        {"tips", tips},
        {"command", mCommand},
        {"time", ConfigDataUtils::GetDateTimeByStamp(ConfigDataUtils::Instance().GetNowTime()).toString()},
        {"app_version", VersionConfig::app_version},
        {"res_version", VersionConfig::res_version},
    };
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string text;
        // An unreadable file is not treated as damaged: starting a new array here would overwrite
        // records that may still be good.
        if (!ServicesDetail::readWholeFile(path, text)) {
            EngineTools::LogError("connection records " + path + ": cannot be read; record dropped");
            return false;
        }
        std::string parseError;
        std::optional<nlohmann::ordered_json> parsed = Engine::JsonText::ParseOrdered(text, parseError);
        if (parsed && parsed->is_array()) {
            records = std::move(*parsed);
        } else {
            // A file cut short by a crash (or any other damage) would refuse
            // every later record: it is kept aside and a new array begins.
            std::string moveError;
            const std::string aside = ServicesDetail::moveAside(path, moveError);
            // Without the move the write below would destroy the old content, so the new record is
            // given up instead.
            if (aside.empty()) {
                EngineTools::LogError("connection records " + path + ": not a JSON array and " + moveError +
                                      "; record dropped");
                return false;
            }
            EngineTools::LogError("connection records " + path + ": not a JSON array" +
                                  (parsed ? std::string() : " (" + parseError + ")") + "; moved to " + aside +
                                  ", a new file begins");
        }
    }
    records.push_back(record);
    return ResetJson(records.dump());
}

// `newJson` is stored as it is, unparsed; text that is not a JSON array is moved aside by the next
// Change().
bool JsonLocalManage::ResetJson(const std::string& newJson)
{
    std::string error;
    if (!ServicesDetail::writeFileAtomically(path, newJson, error)) {
        EngineTools::LogError("connection records not written: " + error);
        return false;
    }
    return true;
}

std::string JsonLocalManage::GetJsonToString() const
{
    std::string text;
    // A read that fails half-way also gives empty text, not the part read so far.
    if (!ServicesDetail::readWholeFile(path, text))
        return {};
    return text;
}

void JsonLocalManage::DeleteJson()
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    std::filesystem::remove(path, ec);
    if (ec)
        EngineTools::LogError("删除文件时出错: " + ec.message());
}
