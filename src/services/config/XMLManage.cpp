#include "services/config/XMLManage.h"

#include "services/config/FileCredentialStore.h"
#include "services/config/ResourcePathManager.h"
#include "services/detail/Utf8Text.h"
#include "services/util/AtomicFile.h"
#include "services/util/EngineTools.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace {

constexpr const char* kRoot = "userDefaultRoot";

// Empty when `text` may stand in the file as XML 1.0 text: UTF-8 (no
// overlong forms, no surrogates), no control character but tab, line feed and
// carriage return, no U+FFFE or U+FFFF; else what is wrong and where.
std::string xmlTextProblem(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> code = ServicesDetail::decodeUtf8(text, i);
        if (!code)
            return "bytes that are not UTF-8 at byte " + std::to_string(start);
        if (*code < 0x20 && *code != '\t' && *code != '\n' && *code != '\r')
            return "control character " + std::to_string(static_cast<std::uint32_t>(*code)) + " at byte " +
                std::to_string(start);
        if (*code == 0xFFFE || *code == 0xFFFF)
            return "a character XML forbids at byte " + std::to_string(start);
    }
    return {};
}

bool isXmlName(const std::string& name)
{
    if (name.empty() || !xmlTextProblem(name).empty())
        return false;
    auto nameStart = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    if (!nameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name)
        if (!(nameStart(c) || std::isdigit(c) || c == '-' || c == '.'))
            return false;
    // Names beginning with "xml" in any case are reserved.
    return !(name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l');
}

void requireName(const std::string& name)
{
    if (!isXmlName(name))
        throw std::invalid_argument("settings key is not an XML element name: " + name);
}

std::string trim(const std::string& s)
{
    const char* ws = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(ws);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

// The whole text content of an element, as its descendants' text in order.
std::string innerText(const pugi::xml_node& node)
{
    std::string text;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        else if (n.type() == pugi::node_element)
            text += innerText(n);
    }
    return text;
}

std::string loadError(const std::string& path, const pugi::xml_parse_result& result)
{
    return "settings file " + path + ": " + result.description() + " at offset " + std::to_string(result.offset);
}

// Empty when `doc` is a settings file; else why it is not.
std::string damageOf(const pugi::xml_document& doc, const pugi::xml_parse_result& result)
{
    if (!result)
        return std::string(result.description()) + " at offset " + std::to_string(result.offset);
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != kRoot)
        return std::string("root element is \"") + root.name() + "\", not " + kRoot;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return {};
    // A new file always holds keys; none left means a save went wrong.
    return "no keys under the root";
}

} // namespace

XMLManage& XMLManage::Instance()
{
    // Double test: the lock is only taken while the instance is being made.
    if (XMLManage* existing = _instance.get())
        return *existing;
    std::lock_guard lock(_lock);
    if (!_instance)
        _instance =
            std::make_unique<XMLManage>(PathForDocumentsFile(kFileName),
                                        std::make_shared<FileCredentialStore>(FileCredentialStore::DefaultFolder()));
    return *_instance;
}

void XMLManage::ResetInstance()
{
    std::lock_guard lock(_lock);
    _instance.reset();
}

XMLManage::XMLManage(std::string filePath, std::shared_ptr<CredentialStore> credentials)
    : path(std::move(filePath)), m_credentials(std::move(credentials))
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        CreateXml();
}

std::string XMLManage::PathForDocumentsFile(const std::string& filename)
{
    return ResourcePathManager::Instance().GetStreamingAssetsPath(filename);
}

void XMLManage::CreateNode(pugi::xml_document&, pugi::xml_node& parentNode, const std::string& name,
                           const std::string& value)
{
    requireName(name);
    parentNode.append_child(name.c_str()).append_child(pugi::node_pcdata).set_value(value.c_str());
}

bool XMLManage::save(pugi::xml_document& doc, std::string& error) const
{
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text = R"(<?xml version="1.0" encoding="utf-8"?>)"
                       "\n" +
        out.str();
    return ServicesDetail::writeFileAtomically(path, text, error);
}

void XMLManage::CreateXml()
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    CreateNode(doc, root, "versionCode", "1");
    CreateNode(doc, root, "bgm", "on");
    CreateNode(doc, root, "effect", "on");
    std::string error;
    if (!save(doc, error))
        EngineTools::LogError("settings file not created: " + error);
}

void XMLManage::Change(const std::string& nodeName, const std::string& val)
{
    requireName(nodeName);
    std::error_code ec;
    if (nodeName == kTokenKey) {
        // The token goes to the credential store; the file never holds it.
        const bool stored = val.empty() ? m_credentials->remove(nodeName) : m_credentials->write(nodeName, val);
        if (!stored) {
            EngineTools::LogError("settings: the account-deletion token could not be stored");
            return;
        }
        // A token an older file still holds is dropped, not moved: it would
        // replace the one just stored, or bring back the one just cleared.
        if (std::filesystem::exists(path, ec))
            (void)takeTokenFromFile(false);
        return;
    }
    if (const std::string problem = xmlTextProblem(val); !problem.empty()) {
        EngineTools::LogError("settings: value of " + nodeName + " refused, it holds " + problem + " and would make " +
                              path + " unreadable");
        return;
    }
    if (!std::filesystem::exists(path, ec))
        CreateXml();
    pugi::xml_document doc;
    if (!load(doc))
        return;
    pugi::xml_node root = doc.child(kRoot);
    pugi::xml_node node = root.child(nodeName.c_str());
    // A value already stored leaves the file as it is: every start stores
    // some settings again, and a rewrite could undo another client's change.
    if (node && node.first_child() == node.last_child() && std::string_view(node.child_value()) == val)
        return;
    if (node) {
        while (node.first_child())
            node.remove_child(node.first_child());
        node.append_child(pugi::node_pcdata).set_value(val.c_str());
    } else {
        CreateNode(doc, root, nodeName, val);
    }
    std::string error;
    if (!save(doc, error))
        EngineTools::LogError("settings file not saved: " + error);
}

bool XMLManage::load(pugi::xml_document& doc)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        EngineTools::LogError("settings file " + path + ": missing");
        return false;
    }
    const pugi::xml_parse_result result = doc.load_file(path.c_str());
    const std::string damage = damageOf(doc, result);
    if (damage.empty())
        return true;
    std::string error;
    const std::string aside = ServicesDetail::moveAside(path, error);
    if (aside.empty()) {
        EngineTools::LogError("settings file " + path + " is damaged (" + damage + ") and " + error);
        return false;
    }
    EngineTools::LogError("settings file " + path + " is damaged (" + damage + "); moved to " + aside +
                          ", starting again with the defaults");
    CreateXml();
    doc.reset();
    if (pugi::xml_parse_result fresh = doc.load_file(path.c_str()); !fresh) {
        EngineTools::LogError(loadError(path, fresh));
        return false;
    }
    return true;
}

std::string XMLManage::takeTokenFromFile(bool keep)
{
    pugi::xml_document doc;
    if (!load(doc))
        return {};
    pugi::xml_node root = doc.child(kRoot);
    pugi::xml_node node = root ? root.child(kTokenKey.c_str()) : pugi::xml_node();
    if (!node)
        return {};
    const std::string value = keep ? trim(innerText(node)) : std::string();
    if (!value.empty() && !m_credentials->write(kTokenKey, value)) {
        // Kept in the file until the store takes it: the token is not lost.
        EngineTools::LogError("settings: the account-deletion token could not be moved to the credential store");
        return value;
    }
    root.remove_child(node);
    std::string error;
    if (!save(doc, error))
        EngineTools::LogError("settings file not saved: " + error);
    return value;
}

std::string XMLManage::getVal(const std::string& nodeName)
{
    if (nodeName == kTokenKey) {
        if (std::optional<std::string> stored = m_credentials->read(nodeName); stored && !stored->empty())
            return trim(*stored);
        std::error_code ec;
        return std::filesystem::exists(path, ec) ? takeTokenFromFile() : std::string();
    }
    pugi::xml_document doc;
    if (!load(doc))
        return {};
    pugi::xml_node node = doc.child(kRoot).child(nodeName.c_str());
    return node ? trim(innerText(node)) : std::string();
}

int XMLManage::getIntValue(const std::string& nodeName, int defaultValue)
{
    const std::string text = getVal(nodeName);
    if (text.empty())
        return defaultValue;
    int value = 0;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        EngineTools::LogError("settings: value of " + nodeName + " is not a whole number; using the default");
        return defaultValue;
    }
    return value;
}

float XMLManage::getFloatValue(const std::string& nodeName, float defaultValue)
{
    std::string text = getVal(nodeName);
    if (text.empty())
        return defaultValue;
    // Written in the device's number format: either decimal separator.
    for (char& c : text)
        if (c == ',')
            c = '.';
    float value = 0.0f;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    // from_chars also reads "nan" and "inf", which no setting means.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        EngineTools::LogError("settings: value of " + nodeName + " is not a number; using the default");
        return defaultValue;
    }
    return value;
}
