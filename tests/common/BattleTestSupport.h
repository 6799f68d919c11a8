#pragma once
// Shared by the battle tests: a fake world (players, units, bullets and a map
// that record every call in one trace), a reset of the battle globals, and a
// local battle set up through the real BattleLogic and UDPManager.

#include "battle/core/GameData.h"
#include "battle/loop/BattleLogic.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/NetErrorViewRequest.h"
#include "battle/net/UDPManager.h"
#include "engine/Log.h"
#include "mvc/Facade.h"
#include "mvc/Mediator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace BattleTest {

using namespace HotFix_Common;

using Trace = std::vector<std::string>;

class RecordingUnit : public UnitHero {
public:
    RecordingUnit(Trace& trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
    void recordLastPos() override
    {
        m_trace.push_back(m_name + ".recordLastPos");
        UnitHero::recordLastPos();
    }
    void updateRenderPosition(RenderFraction) override { ++renders; }
    void updateLogic(LockStep::Fix64) override { m_trace.push_back(m_name + ".updateLogic"); }
    void AdjustPositionPrepare(const std::vector<BattleUnitObject*>&) override
    {
        m_trace.push_back(m_name + ".AdjustPositionPrepare");
    }
    void AdjustPositionMove() override { m_trace.push_back(m_name + ".AdjustPositionMove"); }
    int renders = 0;

private:
    Trace& m_trace;
    std::string m_name;
};

// Records its hooks; optionally throws from its update.
template <class Base>
class Recording : public Base {
public:
    // Stands for a player of the start data: the frame records' operations reach it.
    Recording(Trace& trace, std::int32_t id, std::string name) : Base(id, 0), m_trace(trace), m_name(std::move(name))
    {
        this->m_bFromStartData = true;
    }
    void SetLastLogicOpt(const Packet::GameOpToClient* op) override
    {
        m_trace.push_back(m_name + ".SetLastLogicOpt" + (op ? "(" + std::to_string(op->packetid()) + ")" : "()"));
        Base::SetLastLogicOpt(op);
    }
    void OnSyncLastLogicFrame(const Packet::GameOpToClient*) override
    {
        m_trace.push_back(m_name + ".OnSyncLastLogicFrame");
    }
    void updateLogic(LockStep::Fix64 dt) override
    {
        m_trace.push_back(m_name + ".updateLogic");
        if (throwInUpdate)
            throw std::runtime_error(m_name + " failed");
        Base::updateLogic(dt);
    }
    void LogicOnEnd(LockStep::Fix64) override { m_trace.push_back(m_name + ".LogicOnEnd"); }
    bool throwInUpdate = false;

private:
    Trace& m_trace;
    std::string m_name;
};

using RecordingPlayer = Recording<Player>;
using RecordingLocalPlayer = Recording<PlayerLocal>;

class RecordingBullet : public BulletObject {
public:
    explicit RecordingBullet(Trace& trace) : m_trace(trace) {}
    void OnLogic(LockStep::Fix64) override { m_trace.push_back("bullet.OnLogic"); }

private:
    Trace& m_trace;
};

class RecordingMap : public MapObject {
public:
    // No start wait: the loop tests count every frame.
    explicit RecordingMap(Trace& trace) : m_trace(trace) { IsGameStartNeedWait = false; }
    void OnLogic() override { m_trace.push_back("map.OnLogic"); }

private:
    Trace& m_trace;
};

class FixedReachability : public INetworkReachability {
public:
    explicit FixedReachability(NetworkReachability value) : m_value(value) {}
    [[nodiscard]] NetworkReachability internetReachability() const override { return m_value.load(); }
    void Set(NetworkReachability value) { m_value.store(value); }

private:
    std::atomic<NetworkReachability> m_value;
};

// A mediator that records the notifications it hears, with the thread they
// reached it on; registered with the shared facade for its lifetime.
class RecordingMediator : public Mvc::Mediator {
public:
    RecordingMediator(std::string name, std::vector<std::string> interests)
        : Mvc::Mediator(std::move(name)), m_interests(std::move(interests))
    {}
    [[nodiscard]] std::vector<std::string> listNotificationInterests() const override { return m_interests; }
    void handleNotification(const Mvc::Notification& n) override
    {
        heard.push_back(n.getName());
        threads.push_back(std::this_thread::get_id());
        bodies.push_back(n.getBody());
    }
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    std::vector<std::any> bodies;

private:
    std::vector<std::string> m_interests;
};

// Registers a recording mediator for the scope of a test.
class ScopedMediator {
public:
    ScopedMediator(std::string name, std::vector<std::string> interests)
        : m_mediator(std::make_shared<RecordingMediator>(name, std::move(interests))), m_name(std::move(name))
    {
        Mvc::Facade::getInstance().registerMediator(m_mediator);
    }
    ~ScopedMediator() { Mvc::Facade::getInstance().removeMediator(m_name); }
    ScopedMediator(const ScopedMediator&) = delete;
    ScopedMediator& operator=(const ScopedMediator&) = delete;
    RecordingMediator* operator->() const { return m_mediator.get(); }

private:
    std::shared_ptr<RecordingMediator> m_mediator;
    std::string m_name;
};

// Gives `player` a hero of its own (the hero only, outside the weight list).
template <class U = UnitHero, class... Args>
U* GiveHero(Player& player, Args&&... args)
{
    auto hero = std::make_shared<U>(std::forward<Args>(args)...);
    hero->m_player = &player;
    player.m_hero = hero;
    player.m_listUnits.push_back(hero);
    return hero.get();
}

// A card row of `id` without levels.
inline std::shared_ptr<const CardBase> CardRow(std::int32_t id, std::int32_t energy = 0)
{
    return std::make_shared<const CardBase>("[" + std::to_string(id) + ",0,1,0,0," + std::to_string(energy) +
                                            ",0,0,\"\",0,0,0,[],\"\",\"\"]");
}

// Puts the globals into the state before a battle's set-up, with empty card
// and unit tables: a test sees only the rows it loads itself.
inline void ResetGlobals()
{
    ResetBattle(Packet::ROOM_SINGLE);
    UDPManager::g_gameMatchedPacket = nullptr;
    NetErrorViewRequest::bIsOn.store(false);
    (void)CardManager::Instance().InitAsync("[]");
    (void)UnitManager::Instance().InitAsync("[]");
}

// Frame records numbered from `first`, each with one operation of `playerId`
// whose packet id is the frame number.
inline Packet::GameInitPacket StartPacketWithFrames(int first, int count, std::int32_t playerId)
{
    Packet::GameInitPacket packet;
    packet.set_gametype(Packet::ROOM_SINGLE);
    for (int f = first; f < first + count; ++f) {
        Packet::SingleFramePacket* frame = packet.add_frames();
        frame->set_frame(f);
        Packet::GameOpToClient* op = frame->add_ops();
        op->set_playerid(playerId);
        op->set_packetid(f);
    }
    return packet;
}

} // namespace BattleTest
