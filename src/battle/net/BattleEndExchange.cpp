/*
 * Drives the end of a battle as a small state machine whose step is advanced from two threads. The
 * main thread publishes a local result and repeats its notice or result through EndGame, while the
 * server's messages, handled on the receiving thread, raise the step. Once the step is final,
 * EndGame hands the outcome to the script handler, confirms it and closes the exchange. Offline
 * there is no server to wait for, so the first end notice jumps straight to the final step.
 * Results are immutable packets behind an atomic shared pointer, so a reader keeps a whole
 * snapshot even when another thread replaces it. Reset must run before the next battle, because
 * nothing else lowers the step.
 */
#include "battle/net/BattleEndExchange.h"

#include "packet/PacketCodec.h"
#include "services/update/InterpreterDomain.h"
#include "services/util/EngineTools.h"

#include <exception>

namespace HotFix_Common {

namespace {

constexpr std::string_view kResultUploadClass = "HotFix_Common.BattleResultUpload";
constexpr std::string_view kResultUploadMethod = "Save";
// Used both to look the method up and to size the argument array in SaveOutcome, so it has to
// change together with that list.
constexpr int kResultUploadParameters = 5;

} // namespace

void BattleEndExchange::Reset()
{
    m_EndStep = kStepNotAgreed;
    m_gameResultPacket.store(nullptr);
    m_nScore = 0;
    bShowResult = false;
    m_bLoadingWarned = false;
}

void BattleEndExchange::SetRecordedResult(Packet::GameResultPacket result)
{
    // Replaces whatever is in the slot, unlike PublishLocalResult, which fills only an empty one.
    m_gameResultPacket.store(std::make_shared<const Packet::GameResultPacket>(std::move(result)));
}

void BattleEndExchange::SetEndStep(int step) noexcept
{
    int current = m_EndStep.load();
    // A failed exchange reloads current, so the test is made again on the fresh value. Raising to
    // 2 while the other thread moves 1 to 3 ends the loop with 3 kept; a spurious failure of the
    // weak form just loops once more.
    while (current < step && !m_EndStep.compare_exchange_weak(current, step)) {
    }
}

Packet::GameResultPacket BattleEndExchange::BuildResult(const std::vector<PlayerScorePacket>& list,
                                                        bool withScore) const
{
    Packet::GameResultPacket result;
    // An offline battle has no matched id and is recorded with game id 0.
    result.set_gameid(m_host.MatchedGameId().value_or(0));
    result.set_playerid(m_host.LocalPlayerId());
    result.set_frame(m_host.LogicFrame());
    // Set for a normal end only; a result built by GameToExit carries neither the score nor the
    // player's data line.
    if (withScore) {
        result.set_score(m_nScore.load());
        result.set_playerdata(m_host.LocalPlayerData());
    }
    for (const PlayerScorePacket& entry : list)
        *result.add_scores() = entry;
    return result;
}

void BattleEndExchange::PublishLocalResult(Packet::GameResultPacket result)
{
    // Only into an empty slot: a final result that the server's message put there
    // meanwhile stays.
    ResultPtr expected;
    m_gameResultPacket.compare_exchange_strong(expected,
                                               std::make_shared<const Packet::GameResultPacket>(std::move(result)));
}

void BattleEndExchange::SendEndNotice(Packet::OpCode opCode, bool logIt)
{
    const std::optional<std::int32_t> gameId = m_host.MatchedGameId();
    if (!gameId) {
        // Without a matched game no reply will come, so the local result counts as final and the
        // next EndGame saves it.
        SetEndStep(kStepFinal);
        bShowResult = true;
        return;
    }
    Packet::GameEndPacket notice;
    notice.set_gameid(*gameId);
    notice.set_playerid(m_host.LocalPlayerId());
    if (logIt)
        EngineTools::Log("GameToEnd: " + Packet::toJson(notice));
    m_host.SendData(notice, opCode);
}

void BattleEndExchange::GameToEnd(const std::vector<PlayerScorePacket>* list, int score)
{
    if (m_host.IsReplayMode())
        return;
    // Stored before BuildResult, which reads the score back from this field.
    m_nScore = score;
    // This check only spares building a packet that would be dropped. The receiving thread may
    // still fill the slot afterwards, so the compare-exchange in PublishLocalResult decides.
    if (list != nullptr && !m_gameResultPacket.load())
        PublishLocalResult(BuildResult(*list, true));
    SendEndNotice(Packet::GAME_TO_END, false);
}

void BattleEndExchange::GameToExit(const std::vector<PlayerScorePacket>* list)
{
    if (m_host.IsReplayMode())
        return;
    if (list != nullptr && !m_gameResultPacket.load())
        PublishLocalResult(BuildResult(*list, false));
    SendEndNotice(Packet::GAME_TO_EXIT, true);
}

void BattleEndExchange::SendResult()
{
    // The local pointer keeps the packet alive during the send, even if the server's result takes
    // its place meanwhile.
    if (const ResultPtr result = m_gameResultPacket.load())
        m_host.SendData(*result, Packet::GAME_RESULT);
}

void BattleEndExchange::GameEndConfirm()
{
    const std::optional<std::int32_t> gameId = m_host.MatchedGameId();
    // Offline battles also reach the final step, and there is nobody to confirm to.
    if (!gameId)
        return;
    Packet::GameEndPacket confirm;
    confirm.set_gameid(*gameId);
    confirm.set_playerid(m_host.LocalPlayerId());
    m_host.SendData(confirm, Packet::GAME_END);
}

void BattleEndExchange::EndGame()
{
    if (m_host.IsReplayMode())
        return;
    // The step is read once, so one call performs one stage; a change made meanwhile by the
    // receiving thread is picked up by the next call.
    switch (m_EndStep.load()) {
    case kStepNotAgreed:
        // Repeats the notice on each call until the step moves on. The null list leaves the result
        // alone, and passing the stored score back keeps it unchanged.
        GameToEnd(nullptr, m_nScore.load());
        break;
    case kStepServerTook:
        if (!m_host.IsLoadingClosed()) {
            // The loop marks the screen closed itself; until the step advances the
            // notice is repeated, but the log line once per battle is enough.
            if (!m_bLoadingWarned) {
                EngineTools::LogError("LOADING IS NOT CLOSING");
                m_bLoadingWarned = true;
            }
            m_host.CloseLoading();
        }
        // Sent again on each call in this step, until OnGameResult raises it to final.
        SendResult();
        break;
    case kStepFinal:
        if (const ResultPtr result = m_gameResultPacket.load())
            SaveOutcome(*result);
        else
            EngineTools::LogWarning("EndGame: the battle ended without a result; nothing to save");
        // Confirmed and done even without a result or a hot-fix handler, so the
        // server is not left waiting and the step does not repeat every frame.
        GameEndConfirm();
        SetEndStep(kStepDone);
        // Must follow GameEndConfirm, which reads the matched id and sends nothing without one.
        m_host.ClearMatchedGame();
        break;
    default:
        break;
    }
}

void BattleEndExchange::SaveOutcome(const Packet::GameResultPacket& result)
{
    const std::int32_t localId = m_host.LocalPlayerId();
    std::int32_t opponentId = 0;
    std::int32_t opponentRace = 0;
    std::int32_t localRace = 0;
    std::int32_t win = 0;
    bool localFound = false;
    // Each entry other than the local player's overwrites the opponent, so with local player 7 and
    // entries 7, 8, 9 the handler is given 9.
    for (const PlayerScorePacket& entry : result.scores()) {
        if (entry.playerid() == localId) {
            localFound = true;
            localRace = entry.race();
            // Only a win value of exactly 1 counts as a victory; any other number is passed on as
            // 0.
            win = entry.win() == 1 ? 1 : 0;
        } else {
            opponentId = entry.playerid();
            opponentRace = entry.race();
        }
    }
    if (!localFound) {
        // Saving a battle the player is not listed in as a win would credit a
        // victory nobody won.
        EngineTools::LogWarning("EndGame: battle result has no scores entry for local player " +
                                std::to_string(localId) + "; saved as a loss");
    }
    // A failing hot-fix handler must not stop the exchange: the caller still
    // confirms and closes it, so the call is not repeated every frame length.
    InterpreterDomain* domain = m_host.Domain();
    // A missing domain, class or method all end as a null save, so one test below covers the three
    // cases.
    const InterpreterType* type = domain != nullptr ? domain->findType(kResultUploadClass) : nullptr;
    const InterpreterMethod* save =
        type != nullptr ? domain->getMethod(*type, kResultUploadMethod, kResultUploadParameters) : nullptr;
    if (save == nullptr) {
        EngineTools::Log("EndGame: no HotFix_Common.BattleResultUpload.Save; outcome not handed over");
        return;
    }
    // Arguments are matched by position, and they are all plain numbers, so swapping the two races
    // would go unnoticed here.
    const ScriptValue args[kResultUploadParameters] = {ScriptValue(opponentId), ScriptValue(win),
                                                       ScriptValue(localRace), ScriptValue(opponentRace),
                                                       ScriptValue(static_cast<int>(m_host.GameType()))};
    try {
        (void)domain->invoke(*save, ScriptValue(), args);
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("EndGame: HotFix_Common.BattleResultUpload.Save raised: ") + e.what());
    } catch (...) {
        EngineTools::LogError("EndGame: HotFix_Common.BattleResultUpload.Save raised an unknown error");
    }
}

void BattleEndExchange::OnGameResult(Packet::GameResultPacket packet)
{
    // A packet without score rows does not displace a result already held, but it still ends the
    // battle below.
    if (packet.scores_size() > 0)
        m_gameResultPacket.store(std::make_shared<const Packet::GameResultPacket>(std::move(packet)));
    bShowResult = true;
    // Raised only after the result is stored, so a main thread that sees the final step also finds
    // the server's rows.
    SetEndStep(kStepFinal);
    m_host.SetBattleEnd();
}

void BattleEndExchange::OnGameEnd()
{
    int expected = kStepNotAgreed;
    // Moves from 0 to 1 only. If the final result came first and the step is already 2, the
    // exchange fails and the late message changes nothing.
    m_EndStep.compare_exchange_strong(expected, kStepServerTook);
}

std::optional<BattleEndExchange::PlayerScorePacket> BattleEndExchange::GetPlayerScore(std::int32_t playerId) const
{
    const ResultPtr result = m_gameResultPacket.load();
    if (!result)
        return std::nullopt;
    // Returns a copy of the first matching entry, so the caller's value does not depend on how
    // long the packet lives.
    for (const PlayerScorePacket& entry : result->scores())
        if (entry.playerid() == playerId)
            return entry;
    return std::nullopt;
}

} // namespace HotFix_Common
