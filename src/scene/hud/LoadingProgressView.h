#pragma once
// The player cards of the battle loading screens (LoadingProgressView) and
// of the replay result screen (LogResultView): plain objects that the hot-fix
// screens build over a card's scene object and fill from a player's record
// (any record with the fields PlayerId, NickName, Avatar, Frame, ArenaLadder,
// Adventure, ArenaLevel and, in a result's Scores, Win). Parts are found by
// path when built; a missing one skips its step. Main thread.

#include "engine/Color.h"
#include "engine/Handle.h"

#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
class Image;
class MeshText;
class Scrollbar;
class Text;
class Transform;
} // namespace Engine

namespace HotFix_Common {

// What a card shows of a player.
struct PlayerCardFields {
    std::int32_t PlayerId = 0;
    std::string NickName;
    std::string Avatar;
    std::int32_t Frame = 0;
    std::int32_t ArenaLadder = 0;
    std::int32_t Adventure = 0;
    std::int32_t ArenaLevel = 0;

    template <class Info>
    [[nodiscard]] static PlayerCardFields Of(const Info& info)
    {
        return {static_cast<std::int32_t>(info.PlayerId),
                std::string(info.NickName),
                std::string(info.Avatar),
                static_cast<std::int32_t>(info.Frame),
                static_cast<std::int32_t>(info.ArenaLadder),
                static_cast<std::int32_t>(info.Adventure),
                static_cast<std::int32_t>(info.ArenaLevel)};
    }
};

class LoadingProgressView {
public:
    // The name colour of the local player.
    static constexpr Engine::Color kLocalName{103.0F / 255.0F, 253.0F / 255.0F, 95.0F / 255.0F, 1.0F};

    explicit LoadingProgressView(Engine::GameObject* card);

    template <class Info>
    void Show(const Info& playerInfo)
    {
        ShowFields(PlayerCardFields::Of(playerInfo));
    }
    void ShowFields(const PlayerCardFields& player);
    // `progress` from 0 to 100: the label reads it with at most 7 significant
    // digits and "%", the bar's handle size is progress / 100.
    void ShowProgress(float progress);
    // The label's text for a progress.
    [[nodiscard]] static std::string ProgressText(float progress);

    Engine::Handle<Engine::Text> m_txtName;
    Engine::Handle<Engine::MeshText> m_txtProgress;
    Engine::Handle<Engine::Text> m_txtRanking;
    Engine::Handle<Engine::Image> m_imgHead;
    Engine::Handle<Engine::Image> m_imgHeadFrame;
    Engine::Handle<Engine::Transform> m_imgLadder;
    Engine::Handle<Engine::Image> m_imgLadderTitle;
    Engine::Handle<Engine::Scrollbar> m_imgScrollbar;
};

class LogResultView {
public:
    explicit LogResultView(Engine::GameObject* card);

    // `gameResult.Scores`: the rows of the result; the win mark shows the
    // player's row's Win (1: won) and stays as it is without a row.
    template <class Info, class Result>
    void Show(const Info& player, const Result& gameResult)
    {
        ShowFields(PlayerCardFields::Of(player));
        for (const auto& row : gameResult.Scores)
            if (static_cast<std::int32_t>(row.PlayerId) == static_cast<std::int32_t>(player.PlayerId)) {
                ShowWin(static_cast<std::int32_t>(row.Win) == 1);
                return;
            }
    }
    void ShowFields(const PlayerCardFields& player);
    void ShowWin(bool won);

    Engine::Handle<Engine::Text> m_txtName;
    Engine::Handle<Engine::Image> m_imgWin;
    Engine::Handle<Engine::Image> m_imgHead;
    Engine::Handle<Engine::Image> m_imgHeadFrame;
    Engine::Handle<Engine::Transform> m_imgLadder;
    Engine::Handle<Engine::Image> m_imgLadderTitle;
};

} // namespace HotFix_Common
