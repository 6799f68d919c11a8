/*
 * Connects one card slot of the canvas to the card logic. awake builds the face, the scene and the
 * BattleCardUI in that order; afterwards update and the pointer handlers forward to the card, and
 * do nothing while it does not exist.
 */
#include "scene/hud/SceneBattleCard.h"

#include "scene/hud/BattlePlayers.h"
#include "scene/hud/SceneHandCardFace.h"
#include "scene/hud/SceneHandCardScene.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace HotFix_Common {

// Constructor and destructor are defined here because the header only forward-declares
// SceneHandCardScene, and unique_ptr needs the complete type to delete it. Members are destroyed
// in reverse order, so m_card goes before the m_scene it was built on.
SceneBattleCard::SceneBattleCard() = default;
SceneBattleCard::~SceneBattleCard() = default;

void SceneBattleCard::awake()
{
    m_face = gameObject().getComponent<SceneHandCardFace>();
    if (!m_face)
        m_face = gameObject().addComponent<SceneHandCardFace>();
    // The face must be bound and the scene made before the card, which is constructed from both
    // and started straight away.
    m_face->Bind();
    m_scene = std::make_unique<SceneHandCardScene>(gameObject());
    m_card = std::make_unique<BattleCardUI>(*m_scene, *m_face, gameObject().runtime().random());
    m_card->Start();
}

void SceneBattleCard::update()
{
    if (!m_card)
        return;
    // The canvas outlives a battle reset, which frees the players: a card
    // lets go of a player that is gone before it reads anything of it.
    if (m_card->player() && !IsBattlePlayer(m_card->player())) {
        m_card->SetCardData(nullptr, nullptr);
        m_card->playerLocal = nullptr;
    }
    m_card->Update();
}

void SceneBattleCard::onPointerClick(Engine::PointerEventData& data)
{
    if (m_card)
        m_card->OnPointerClick(data.pointerId, data.position);
}

void SceneBattleCard::onBeginDrag(Engine::PointerEventData& data)
{
    if (m_card)
        m_card->OnBeginDrag(data.pointerId, data.position);
}

void SceneBattleCard::onDrag(Engine::PointerEventData& data)
{
    if (m_card)
        m_card->OnDrag(data.pointerId, data.position);
}

void SceneBattleCard::onEndDrag(Engine::PointerEventData& data)
{
    if (m_card)
        m_card->OnEndDrag(data.pointerId, data.position);
}

bool SceneBattleCard::isRaycastLocationValid(Engine::Vector2 /*screen*/, const Engine::Camera* /*camera*/) const
{
    // Until awake has made the card the slot accepts every ray; from then on the card decides.
    return !m_card || m_card->IsRaycastLocationValid();
}

} // namespace HotFix_Common
