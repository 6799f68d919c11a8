/*
 * Implements the scene-tree helpers that are not templates: a recursive search by name, a
 * recursive copy that rebuilds known components by hand, and two moves that convert a local
 * position into an anchored one. The copy carries over just the properties named here, so a new
 * property of an image or text has to be added to its copy step.
 */
#include "shell/widgets/WidgetTree.h"

#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace WidgetTree {

Engine::Transform* FindDescendant(const Engine::Transform& root, std::string_view name)
{
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        Engine::Transform* child = root.child(i);
        if (child->gameObject().name() == name)
            return child;
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child of the same name.
        if (Engine::Transform* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

namespace {

void copyGraphic(const Engine::Graphic& from, Engine::Graphic& to)
{
    to.setColor(from.color());
    to.setRaycastTarget(from.raycastTarget());
    to.setMaterial(from.material());
}

void copyText(const Engine::Text& from, Engine::Text& to)
{
    copyGraphic(from, to);
    to.setText(from.text());
    to.setFontSize(from.fontSize());
    to.setFont(from.font());
    to.setAlignment(from.alignment());
    to.setWrap(from.wrap());
    to.setLineSpacing(from.lineSpacing());
}

} // namespace

// The parent must not be the source or lie below it: the copy would then become one of the
// children still to be copied, and the recursion would not end.
Engine::GameObject* CopySubtree(const Engine::GameObject& source, Engine::Transform* parent)
{
    Engine::GameObject* copy = source.runtime().createObject(source.name(), parent);
    copy->setLayer(source.layer());
    const Engine::Transform& from = source.transform();
    copy->transform().setLocalPosition(from.localPosition());
    copy->transform().setLocalRotation(from.localRotation());
    copy->transform().setLocalScale(from.localScale());
    if (const auto* rect = source.getComponent<Engine::RectTransform>()) {
        auto* to = copy->addComponent<Engine::RectTransform>();
        to->setAnchors(rect->anchorMin(), rect->anchorMax());
        to->setPivot(rect->pivot());
        to->setAnchoredPosition(rect->anchoredPosition());
        to->setSizeDelta(rect->sizeDelta());
    }
    if (const auto* image = source.getComponent<Engine::Image>()) {
        auto* to = copy->addComponent<Engine::Image>();
        copyGraphic(*image, *to);
        to->setSprite(image->sprite());
        to->setType(image->type());
        to->setFillAmount(image->fillAmount());
    }
    // copyText takes a MeshText as a Text, so the more specific kind is asked for first; otherwise
    // the copy could lose its character spacing.
    if (const auto* mesh = source.getComponent<Engine::MeshText>()) {
        auto* to = copy->addComponent<Engine::MeshText>();
        copyText(*mesh, *to);
        to->setCharacterSpacing(mesh->characterSpacing());
    } else if (const auto* text = source.getComponent<Engine::Text>()) {
        copyText(*text, *copy->addComponent<Engine::Text>());
    }
    for (std::size_t i = 0; i < source.childCount(); ++i)
        CopySubtree(*source.child(i), &copy->transform());
    copy->setActive(source.activeSelf());
    return copy;
}

void KeepLocalPosition(Engine::Transform& transform)
{
    auto* rect = transform.gameObject().getComponent<Engine::RectTransform>();
    if (!rect)
        return;
    const Engine::Rect parent = rect->parentRect();
    const Engine::Vector2 min = rect->anchorMin();
    const Engine::Vector2 max = rect->anchorMax();
    // The local position at which the anchored position is zero. With a parent x of -200, a width
    // of 400 and both anchors at 1 it is 200, so a local x of 150 becomes an anchored x of -50.
    const float baseX = parent.x + min.x * parent.width + (max.x - min.x) * parent.width * rect->pivot().x;
    const float baseY = parent.y + min.y * parent.height + (max.y - min.y) * parent.height * rect->pivot().y;
    const Engine::Vector3& local = transform.localPosition();
    rect->setAnchoredPosition({local.x - baseX, local.y - baseY});
}

void SetWorldPosition(Engine::Transform& transform, const Engine::Vector3& world)
{
    // The world position goes first, because KeepLocalPosition reads the local position that
    // results from it.
    transform.setPosition(world);
    KeepLocalPosition(transform);
}

} // namespace WidgetTree
