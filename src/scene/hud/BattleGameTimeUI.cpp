/*
 * Looks the label up once in start, then rewrites it only when the floored logic time differs from
 * the last second shown.
 */
#include "scene/hud/BattleGameTimeUI.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "services/locale/DateFormatUtils.h"

namespace HotFix_Common {

void BattleGameTimeUI::start()
{
    if (Engine::Transform* label = transform().find("Text"))
        m_text = label->gameObject().getComponent<Engine::Text>();
}

void BattleGameTimeUI::update()
{
    Engine::Text* text = m_text.get();
    if (!text)
        return;
    const std::int64_t t = LockStep::Fix64::FloorToInt(GameData::g_fixGameLogicTime);
    // Times from 62.0 up to just under 63 all floor to 62, so that second is written once.
    if (t == m_nCacheTime || GameData::g_bBattleEnd.load())
        return;
    m_nCacheTime = t;
    text->setText(DateFormatUtils::ToMinuteSeconds(static_cast<float>(t)));
}

} // namespace HotFix_Common
