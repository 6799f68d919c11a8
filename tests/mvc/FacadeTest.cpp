/*
 * Exercises the facade's registration of mediators and proxies, its delivery of notifications, and
 * the hand-over of notifications to a main thread. Recording mediators append every registration,
 * removal and handled notification to a journal owned by the test, so one list shows both what
 * happened and in which order. Where threads matter, a queue takes the posted actions and the test
 * decides when they run. Several tests clear the journal after registering, so that only later
 * events are compared.
 */
#include "mvc/Facade.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class RecordingMediator : public Mvc::Mediator {
public:
    RecordingMediator(std::string name, std::vector<std::string> interests, std::vector<std::string>& journal)
        : Mediator(std::move(name)), m_interests(std::move(interests)), m_journal(&journal)
    {}
    std::vector<std::string> listNotificationInterests() const override { return m_interests; }
    void handleNotification(const Mvc::Notification& n) override
    {
        // An entry reads "B:GAME_START=7" when the body holds an int; without one bodyAs gives
        // null and the suffix is left out.
        std::string entry = getMediatorName() + ":" + n.getName();
        if (const int* value = n.bodyAs<int>())
            entry += "=" + std::to_string(*value);
        // Recorded before onHandle runs, so whatever the hook causes appears after this entry in
        // the journal.
        m_journal->push_back(entry);
        handledOn.push_back(std::this_thread::get_id());
        if (onHandle)
            onHandle(n);
    }
    void onRegister() override { m_journal->push_back(getMediatorName() + ".onRegister"); }
    void onRemove() override { m_journal->push_back(getMediatorName() + ".onRemove"); }

    std::function<void(const Mvc::Notification&)> onHandle;
    std::vector<std::thread::id> handledOn;

private:
    std::vector<std::string> m_interests;
    // Borrowed from the test and shared by its mediators, which makes the order between different
    // mediators visible.
    std::vector<std::string>* m_journal;
};

// A stand-in main loop: posted actions queue up and run when drained.
struct MainQueue {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
    // The thread that constructs the queue counts as the main thread, so build it on the thread
    // that will call drain.
    std::thread::id mainThread = std::this_thread::get_id();
    bool post(std::function<void()> fn)
    {
        std::lock_guard l(lock);
        actions.push_back(std::move(fn));
        return true;
    }
    void drain()
    {
        // The actions are moved out under the lock and run after it is released. An action may
        // therefore call post without deadlocking on the mutex; what it adds waits for the next
        // drain.
        std::deque<std::function<void()>> taken;
        {
            std::lock_guard l(lock);
            taken.swap(actions);
        }
        for (auto& fn : taken)
            fn();
    }
};

TEST(FacadeTest, MediatorsAreRegisteredFoundAndRemovedByName)
{
    Mvc::Facade facade;
    std::vector<std::string> journal;
    auto alert = std::make_shared<RecordingMediator>("AlertMediator", std::vector<std::string>{"X"}, journal);
    EXPECT_TRUE(facade.registerMediator(alert));
    EXPECT_EQ(alert->facade(), &facade);
    EXPECT_FALSE(facade.registerMediator(
        std::make_shared<RecordingMediator>("AlertMediator", std::vector<std::string>{}, journal)))
        << "first registration kept";
    EXPECT_EQ(facade.retrieveMediator("AlertMediator"), alert);
    EXPECT_TRUE(facade.hasMediator("AlertMediator"));
    EXPECT_EQ(facade.retrieveMediator("Other"), nullptr);

    EXPECT_EQ(facade.removeMediator("AlertMediator"), alert);
    EXPECT_FALSE(facade.hasMediator("AlertMediator"));
    EXPECT_EQ(facade.removeMediator("AlertMediator"), nullptr);
    // "X" was the mediator's interest, so the journal below also shows that removal ends delivery.
    // The refused duplicate and the second removal leave no entries either.
    facade.sendNotification("X");
    EXPECT_EQ(journal, (std::vector<std::string>{"AlertMediator.onRegister", "AlertMediator.onRemove"}));
    EXPECT_THROW(facade.registerMediator(nullptr), std::invalid_argument);
}

TEST(FacadeTest, NotificationsReachInterestedMediatorsInRegistrationOrder)
{
    Mvc::Facade facade;
    std::vector<std::string> journal;
    // B is registered before A, so the expected order can't come from sorting by name.
    facade.registerMediator(
        std::make_shared<RecordingMediator>("B", std::vector<std::string>{"GAME_START", "UDP_INITED"}, journal));
    facade.registerMediator(std::make_shared<RecordingMediator>("A", std::vector<std::string>{"GAME_START"}, journal));
    journal.clear();
    facade.sendNotification("GAME_START", 7);
    facade.sendNotification("UDP_INITED");
    facade.sendNotification("NOBODY");
    EXPECT_EQ(journal, (std::vector<std::string>{"B:GAME_START=7", "A:GAME_START=7", "B:UDP_INITED"}));
}

TEST(FacadeTest, MediatorRemovedByAnEarlierHandlerIsNotCalled)
{
    Mvc::Facade facade;
    std::vector<std::string> journal;
    auto first = std::make_shared<RecordingMediator>("First", std::vector<std::string>{"CLOSE"}, journal);
    auto second = std::make_shared<RecordingMediator>("Second", std::vector<std::string>{"CLOSE"}, journal);
    // Removes Second while "CLOSE" is still being delivered. Its onRemove must be logged, but no
    // "Second:CLOSE" may follow, even though it was registered when sending began.
    first->onHandle = [&facade](const Mvc::Notification&) { facade.removeMediator("Second"); };
    facade.registerMediator(first);
    facade.registerMediator(second);
    journal.clear();
    first->sendNotification("CLOSE");
    EXPECT_EQ(journal, (std::vector<std::string>{"First:CLOSE", "Second.onRemove"}));
}

TEST(FacadeTest, ProxiesAreRegisteredAndFoundByName)
{
    Mvc::Facade facade;
    auto proxy = std::make_shared<Mvc::Proxy>("PlayerProxy", 42);
    EXPECT_TRUE(facade.registerProxy(proxy));
    EXPECT_FALSE(facade.registerProxy(std::make_shared<Mvc::Proxy>("PlayerProxy")));
    // The refused duplicate was made without data, so reading 42 proves that the first proxy was
    // kept.
    EXPECT_EQ(std::any_cast<int>(facade.retrieveProxy("PlayerProxy")->getData()), 42);
    EXPECT_EQ(facade.removeProxy("PlayerProxy"), proxy);
    EXPECT_FALSE(facade.hasProxy("PlayerProxy"));
}

TEST(FacadeTest, NotificationSentFromAnotherThreadIsDeliveredOnTheMainThreadInOrder)
{
    Mvc::Facade facade;
    MainQueue main;
    // The first function queues an action for the main thread; the second tells whether the caller
    // is already on it, which decides between posting and immediate delivery.
    facade.setMainThread([&main](std::function<void()> fn) { return main.post(std::move(fn)); },
                         [&main] { return std::this_thread::get_id() == main.mainThread; });
    std::vector<std::string> journal;
    auto mediator =
        std::make_shared<RecordingMediator>("BattleMediator", std::vector<std::string>{"GAME_START"}, journal);
    facade.registerMediator(mediator);
    journal.clear();

    std::thread receiver([&facade] {
        for (int i = 0; i < 3; ++i)
            facade.sendNotification("GAME_START", i);
    });
    // Joining first means all three sends have finished, so an empty journal shows they were
    // posted, and the test can read it without a lock.
    receiver.join();
    EXPECT_TRUE(journal.empty()) << "nothing is handled on the sending thread";
    main.drain();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"BattleMediator:GAME_START=0", "BattleMediator:GAME_START=1",
                                        "BattleMediator:GAME_START=2"}));
    for (std::thread::id id : mediator->handledOn)
        EXPECT_EQ(id, main.mainThread);

    facade.sendNotification("GAME_START", 9); // from the main thread: at once
    EXPECT_EQ(journal.back(), "BattleMediator:GAME_START=9");
}

TEST(FacadeTest, PostedNotificationOutlivingItsFacadeIsDropped)
{
    MainQueue main;
    std::vector<std::string> journal;
    {
        Mvc::Facade facade;
        // Always answering false makes even a send from this thread go through the queue, so "N"
        // is still pending when the facade is destroyed at the end of the block.
        facade.setMainThread([&main](std::function<void()> fn) { return main.post(std::move(fn)); },
                             [] { return false; });
        facade.registerMediator(std::make_shared<RecordingMediator>("M", std::vector<std::string>{"N"}, journal));
        facade.sendNotification("N");
    }
    // Drops the entries made while the facade lived; anything found after the drain must come from
    // the stale action.
    journal.clear();
    main.drain(); // would touch the deleted facade without the liveness check (ASan)
    EXPECT_TRUE(journal.empty());
}

TEST(FacadeTest, BindingNeedsBothFunctions)
{
    Mvc::Facade facade;
    EXPECT_THROW(facade.setMainThread([](std::function<void()>) { return true; }, nullptr), std::invalid_argument);
    // Two nulls are accepted as a pair, whereas one function without the other is rejected.
    EXPECT_NO_THROW(facade.setMainThread(nullptr, nullptr));
    EXPECT_EQ(&Mvc::Facade::getInstance(), &Mvc::Facade::getInstance());
}

} // namespace
