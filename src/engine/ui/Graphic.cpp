/*
 * Decides whether a screen point hits a graphic and builds the basic quad that subclasses turn
 * into draw items. The hit test starts from the graphic's rectangle, then asks the filters on its
 * object and its ancestors. quadItem fills in the transform, material and tinted colour with a
 * white texture, which the caller replaces when it has a picture.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace Engine {

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

bool Graphic::raycast(Vector2 screen, const Camera* eventCamera) const
{
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->containsScreenPoint(screen, eventCamera))
        return false;
    // One refusal anywhere up the chain settles it, while inactive or disabled filters have no
    // say. m_raycastTarget is not read here, so a graphic that is no target can still return true.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const auto* filter = dynamic_cast<const RaycastFilter*>(o->componentAt(i));
            if (filter && o->componentAt(i)->isActiveAndEnabled() &&
                !filter->isRaycastLocationValid(screen, eventCamera))
                return false;
        }
    return true;
}

std::shared_ptr<const Material> Graphic::effectiveMaterial() const
{
    // Built on first use, then shared by every graphic that has no material of its own.
    static const std::shared_ptr<const Material> fallback = std::make_shared<Material>("UI/Default");
    return m_material ? m_material : fallback;
}

DrawItem Graphic::quadItem(const Rect& local, float alpha) const
{
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.objectName = gameObject().name();
    item.material = effectiveMaterial();
    item.texture = Texture::White();
    item.model = transform().localToWorldMatrix();
    item.quad = local;
    item.color = m_color;
    item.color.a *= alpha;
    return item;
}

void Graphic::readGraphicFields(const nlohmann::json& fields)
{
    if (const auto it = fields.find("color"); it != fields.end() && it->is_array() && it->size() == 4)
        m_color = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    m_raycastTarget = fields.value("raycastTarget", m_raycastTarget);
}

} // namespace Engine
