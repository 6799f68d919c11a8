/*
 * Stands in for the screens around a battle: loading a scene and instantiating a template both end
 * in Show(), which builds a small canvas with a title and, once the network manager has a result,
 * the score lines. Each opening is also recorded by name.
 */
#include "scene/flow/BattleScreens.h"

#include "NetPacket.pb.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Matches the whole name, case included; a name not in the table serves as its own title, so a
// screen can't end up without one.
std::string StandInScreens::TitleOf(const std::string& name)
{
    static const std::pair<const char*, const char*> kTitles[] = {
        {"BattleWinSceneCanvas", "Victory"},       {"BattleLoseScene", "Defeat"},
        {"Battle3V3ResultScene", "Team result"},   {"BattleTdResultScene", "Tower defence result"},
        {"BattleLogResultScene", "Replay result"}, {"mainScene", "Main screen"},
        {"BattleLogScene", "Battle log"},          {"SetupScene", "Set-up"},
    };
    for (const auto& [screen, title] : kTitles)
        if (name == screen)
            return title;
    return name;
}

Engine::GameObject* StandInScreens::Show(const std::string& name)
{
    m_opened.push_back(name);
    Engine::GameObject* root = m_runtime.createObject(name);
    root->addComponent<Engine::RectTransform>();
    auto* canvas = root->addComponent<Engine::Canvas>();
    // A high sorting order puts the screen above canvases with lower ones, such as the battle's.
    canvas->setSortingOrder(100);
    Engine::GameObject* panel = m_runtime.createObject("panel", &root->transform());
    auto* rect = panel->addComponent<Engine::RectTransform>();
    rect->setSizeDelta({420.0F, 160.0F});
    panel->addComponent<Engine::Image>()->setColor({0.05F, 0.06F, 0.1F, 0.85F});
    std::string lines = TitleOf(name);
    // Without a manager or a result, only the title is shown.
    if (const auto result = m_net ? m_net->GameResult() : nullptr) {
        // A player id of 0 matches no single player here, so the scores of all are listed.
        for (const auto& s : result->scores())
            if (s.playerid() == m_net->PlayerId() || m_net->PlayerId() == 0)
                lines += "\nplayer " + std::to_string(s.playerid()) + ": " + (s.win() == 1 ? "win" : "loss") +
                    ", units killed " + std::to_string(s.killunitamount());
    }
    Engine::GameObject* label = m_runtime.createObject("title", &panel->transform());
    label->addComponent<Engine::RectTransform>()->setSizeDelta({400.0F, 150.0F});
    auto* text = label->addComponent<Engine::Text>();
    text->setText(lines);
    text->setFontSize(24);
    text->setAlignment(Engine::TextAnchor::MiddleCenter);
    return root;
}

// The load mode is ignored: the screen is added and nothing is unloaded.
void StandInScreens::LoadScene(const std::string& name, Engine::LoadSceneMode) { (void)Show(name); }

void StandInScreens::InstantiateTemplate(const std::string&, const std::string& name,
                                         std::function<void(Engine::GameObject*)> done)
{
    // The callback runs before this method returns, and the bundle name is unused.
    Engine::GameObject* made = Show(name);
    if (done)
        done(made);
}
