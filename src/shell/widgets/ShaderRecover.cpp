#include "shell/widgets/ShaderRecover.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

namespace {

// A copy of `material` bound to the registry's shader of its shader name.
std::shared_ptr<const Engine::Material> refound(const Engine::Material& material)
{
    auto copy = std::make_shared<Engine::Material>(material);
    copy->setShaderName(material.shaderName());
    return copy;
}

// `root` and every object below it, inactive ones included, depth first.
void collect(Engine::GameObject& root, std::vector<Engine::GameObject*>& out)
{
    out.push_back(&root);
    const Engine::Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        collect(t.child(i)->gameObject(), out);
}

} // namespace

void ShaderRecover::Recover(Engine::GameObject& root)
{
    std::vector<Engine::GameObject*> objects;
    collect(root, objects);
    for (Engine::GameObject* object : objects)
        for (Engine::Image* image : object->getComponents<Engine::Image>())
            if (image->material())
                image->setMaterial(refound(*image->material()));
    for (Engine::GameObject* object : objects)
        for (Engine::MeshRenderer* renderer : object->getComponents<Engine::MeshRenderer>()) {
            // A renderer without a material has nothing to bind; the ones
            // after it still do.
            const std::shared_ptr<const Engine::Material>& material = renderer->material();
            if (!material)
                continue;
            if (material->name().find("Default") == std::string::npos)
                renderer->setMaterial(refound(*material));
        }
}

void ShaderRecover::update()
{
    if (m_bIsRecovered)
        return;
    Recover(gameObject());
    m_bIsRecovered = true;
}
