/*
 * Reads a bundle entry into a template and builds scene objects from it through the current
 * Runtime. FromAsset does the format check once, when the entry is read; Instantiate passes the
 * stored description on without checking it again, and leaves it unchanged, so one template can be
 * instantiated repeatedly.
 */
#include "services/assets/ObjectTemplate.h"

#include "services/util/EngineTools.h"

#include "engine/JsonText.h"
#include "engine/ObjectTemplates.h"
#include "engine/Runtime.h"

Engine::GameObject* ObjectTemplate::Instantiate(Engine::Transform* parent) const
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime == nullptr) {
        EngineTools::LogError("template " + m_name + ": no running engine to instantiate it in");
        return nullptr;
    }
    return runtime->templates().instantiateDescription(m_description, parent, m_name);
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromAsset(const AssetBundle::Asset& asset)
{
    std::string error;
    std::optional<nlohmann::json> description = Engine::JsonText::Parse(asset.bytes, error);
    if (!description) {
        EngineTools::LogError("template " + asset.entryName + " is not JSON (" + error + ")");
        return nullptr;
    }
    // validate writes its reason into `error`, replacing any use of it by the parse above.
    if (!Engine::ObjectTemplates::validate(*description, error)) {
        EngineTools::LogError("template " + asset.entryName + ": " + error);
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(asset.name, std::move(*description));
}
