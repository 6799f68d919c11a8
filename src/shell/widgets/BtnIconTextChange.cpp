/*
 * Places an icon and its label side by side from the measured length of the new text. Both update
 * methods set the text before measuring it, change only x, keep y and set z to 0, and do nothing
 * unless icon and label are both present.
 */
#include "shell/widgets/BtnIconTextChange.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "services/util/StringUtils.h"

void BtnIconTextChange::awake()
{
    Engine::Text* label = lblVal.get();
    // A fitter that is already there keeps its own settings.
    if (label && !label->gameObject().getComponent<Engine::ContentSizeFitter>())
        label->gameObject().addComponent<Engine::ContentSizeFitter>()->horizontalFit =
            Engine::ContentSizeFitter::FitMode::PreferredSize;
}

void BtnIconTextChange::updateIconText(const std::string& str)
{
    Engine::Text* label = lblVal.get();
    Engine::Image* icon = imgIcon.get();
    if (!label || !icon)
        return;
    label->setText(str);
    totalLength = StringUtils::getTotalLength(label);
    Engine::Transform& lt = label->transform();
    Engine::Transform& it = icon->transform();
    const auto* iconRect = icon->gameObject().getComponent<Engine::RectTransform>();
    const float iconWidth = iconRect ? iconRect->rect().width : 0.0f;
    // With centred pivots and unit scales, a 40 wide icon and a 100 long text put the label at 22
    // and the icon at -52. The pair then spans -72 to 72 with a gap of 4.
    lt.setLocalPosition({iconWidth * it.localScale().x * 0.5f + 2.0f, lt.localPosition().y, 0.0f});
    it.setLocalPosition(
        {-0.5f * static_cast<float>(totalLength) * lt.localScale().x - 2.0f, it.localPosition().y, 0.0f});
}

void BtnIconTextChange::updateIconRight(const std::string& str)
{
    Engine::Text* label = lblVal.get();
    Engine::Image* icon = imgIcon.get();
    if (!label || !icon)
        return;
    label->setText(str);
    Engine::Transform& lt = label->transform();
    Engine::Transform& it = icon->transform();
    const float preferred = Engine::ContentSizeFitter::PreferredWidth(*icon);
    // With the label at 0, a text length of 100 and an icon 40 wide at scale 1, the icon's x is 0
    // + 100 + 20 + 5 = 125.
    it.setLocalPosition({lt.localPosition().x + static_cast<float>(StringUtils::getTotalLength(label)) +
                             preferred * it.localScale().x * 0.5f + 5.0f,
                         it.localPosition().y, 0.0f});
}
