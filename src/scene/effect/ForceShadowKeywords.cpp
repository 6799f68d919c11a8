/*
 * Lets the shadow keywords be forced by a direct call or by a message named "ForceShadows"; other
 * messages go on to the base class.
 */
#include "scene/effect/ForceShadowKeywords.h"

#include "engine/Log.h"
#include "engine/render/Material.h"

namespace HotFix_Common {

void ForceShadowKeywords::ForceShadows()
{
    Engine::Material* material = targetMaterial.get();
    // Without a material nothing is logged either.
    if (!material)
        return;
    for (const char* keyword : {"_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_SHADOWS_CASCADE", "_SHADOWS_SOFT"})
        material->enableKeyword(keyword);
    Engine::Log::print("强制启用阴影关键词: " + material->shaderName());
    std::string keywords;
    // The separator is left out before the first keyword, so A and B give "A, B".
    for (const std::string& k : material->keywords())
        keywords += (keywords.empty() ? "" : ", ") + k;
    Engine::Log::print("Keywords: " + keywords);
}

bool ForceShadowKeywords::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method != "ForceShadows")
        return Component::receiveMessage(method, argument);
    ForceShadows();
    return true;
}

} // namespace HotFix_Common
