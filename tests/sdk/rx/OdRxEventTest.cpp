// The global event object: reactors told in registration order, and added or removed while a
// notification is under way.
#include "rx/OdRxClass.h"
#include "rx/OdRxEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Each reactor appends its name to a shared log when told of endInsert, then runs onEndInsert if
// set. That hook lets a test change the reactor list in the middle of a notification.
class Recorder : public OdStaticRxObject<OdRxEventReactor>
{
public:
    Recorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    std::function<void()> onEndInsert;

    void endInsert(OdDbDatabase*) override
    {
        m_log.push_back(m_name);
        if (onEndInsert)
            onEndInsert();
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

struct EventTest : ::testing::Test
{
    std::vector<std::string> log;
    // The global event object outlives each test, so the destructor removes all three recorders
    // from it.
    Recorder first{log, "first"}, second{log, "second"}, third{log, "third"};

    ~EventTest() override
    {
        for (Recorder* r : {&first, &second, &third})
            odrxEvent()->removeReactor(r);
    }

    // One notification that calls endInsert, with a null database, on each registered reactor.
    void fire() { odrxEvent()->notify([](OdRxEventReactor* reactor) { reactor->endInsert(nullptr); }); }
};

TEST_F(EventTest, IsOneRegisteredObject)
{
    ASSERT_FALSE(odrxEvent().isNull());
    EXPECT_EQ(odrxEvent().get(), odrxEvent().get());
    EXPECT_EQ(odrxEvent()->isA(), OdRxEvent::desc());
    EXPECT_NE(OdRxEventReactor::desc(), nullptr);
}

TEST_F(EventTest, ReactorsHearInRegistrationOrderOnce)
{
    odrxEvent()->addReactor(&second);
    odrxEvent()->addReactor(&first);
    // Adding second again changes nothing: it keeps its first place and hears once. Removing
    // third, which was never added, is harmless.
    odrxEvent()->addReactor(&second);
    fire();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    odrxEvent()->removeReactor(&second);
    odrxEvent()->removeReactor(&third);
    fire();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "first"}));
}

TEST_F(EventTest, ChangesDuringANotification)
{
    struct Case
    {
        const char* name;
        bool thirdAdded; // before the notification
        std::function<void(EventTest&)> change; // run by first while it is told
        std::vector<std::string> firstRound, secondRound;
    };
    // Removing a reactor not yet told silences it in the same round. Removing the one being told
    // leaves the rest of that round unchanged. A reactor added during a round hears only from the
    // next round on.
    const Case cases[] = {
        {"removing a later reactor silences it at once", true,
         [](EventTest& t) { odrxEvent()->removeReactor(&t.second); },
         {"first", "third"},
         {"first", "third"}},
        {"removing itself", true, [](EventTest& t) { odrxEvent()->removeReactor(&t.first); }, {"first", "second", "third"},
         {"second", "third"}},
        {"an added reactor hears the next notification", false,
         [](EventTest& t) { odrxEvent()->addReactor(&t.third); },
         {"first", "second"},
         {"first", "second", "third"}},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.name);
        log.clear();
        // Every case starts from an empty reactor list, then adds first and second in that order.
        for (Recorder* r : {&first, &second, &third})
            odrxEvent()->removeReactor(r);
        odrxEvent()->addReactor(&first);
        odrxEvent()->addReactor(&second);
        if (one.thirdAdded)
            odrxEvent()->addReactor(&third);
        // Guards the change so it runs only the first time first is told.
        bool changed = false;
        // Runs while first is being told, in the middle of the notification.
        first.onEndInsert = [&] {
            if (!changed)
                one.change(*this);
            changed = true;
        };
        fire();
        EXPECT_EQ(log, one.firstRound);
        log.clear();
        fire();
        EXPECT_EQ(log, one.secondRound);
        first.onEndInsert = nullptr;
    }
}
} // namespace
