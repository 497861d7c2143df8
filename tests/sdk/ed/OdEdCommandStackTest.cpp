// The command stack: registered commands, and the reactors hearing commands start and end, be
// cancelled or fail, with the context they run in.
#include "ed/OdEdCommandStack.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// A command with a fixed global name whose execute only runs the given body, so a test picks
// whether it returns, throws OdEdCancel or throws OdError.
class Command : public OdStaticRxObject<OdEdCommand>
{
public:
    Command(const wchar_t* name, std::function<void()> body) : m_name(name), m_body(std::move(body)) {}
    const OdString globalName() const override { return m_name; }
    void execute(OdEdCommandContext*) override { m_body(); }

private:
    OdString m_name;
    std::function<void()> m_body;
};

// Appends "<event> <command name>" to the shared log for each of the four stack events and keeps
// the context of the last event heard, so one log shows the order across both reactors.
class Recorder : public OdStaticRxObject<OdEdCommandStackReactor>
{
public:
    explicit Recorder(Strings& log) : m_log(log) {}
    // Runs after the start has been logged, so a test can act from inside the notification itself.
    std::function<void()> onStart;
    OdEdCommandContext* context = nullptr;

    void commandWillStart(OdEdCommand* c, OdEdCommandContext* ctx) override
    {
        hear("start", c, ctx);
        if (onStart)
            onStart();
    }
    void commandEnded(OdEdCommand* c, OdEdCommandContext* ctx) override { hear("ended", c, ctx); }
    void commandCancelled(OdEdCommand* c, OdEdCommandContext* ctx) override { hear("cancelled", c, ctx); }
    void commandFailed(OdEdCommand* c, OdEdCommandContext* ctx) override { hear("failed", c, ctx); }

private:
    void hear(const char* what, OdEdCommand* c, OdEdCommandContext* ctx)
    {
        m_log.push_back(std::string(what) + " " + c->globalName().toUtf8());
        context = ctx;
    }
    Strings& m_log;
};

// Each test starts with the three commands registered and first listening; the destructor takes
// them off again because the command stack is global, and it also removes second, which only one
// test adds.
struct CommandStackTest : ::testing::Test
{
    Strings log;
    Recorder first{log}, second{log};
    OdEdCommandContextPtr context = OdRxObjectImpl<OdEdCommandContext>::createObject();
    Command ok{L"OKAY", [] {}};
    Command cancelled{L"CANCELLED", [] { throw OdEdCancel(); }};
    Command failing{L"FAILING", [] { throw OdError(eInvalidInput); }};

    CommandStackTest()
    {
        odedRegCmds()->addReactor(&first);
        for (Command* c : {&ok, &cancelled, &failing})
            odedRegCmds()->addCommand(c);
    }
    ~CommandStackTest() override
    {
        odedRegCmds()->removeReactor(&first);
        odedRegCmds()->removeReactor(&second);
        for (Command* c : {&ok, &cancelled, &failing})
            odedRegCmds()->removeCmd(c->globalName());
    }
};

TEST_F(CommandStackTest, ReactorsHearHowCommandsEnd)
{
    struct Case
    {
        const wchar_t* name;
        bool ended;
        bool throws;
        Strings expected;
    };
    // Names are given in other letter cases than the registered ones, so lookup is expected to
    // ignore case; ended is what executeCommand should answer when it returns, and throws marks
    // the case where the error passes through.
    const Case cases[] = {
        {L"okay", true, false, {"start OKAY", "ended OKAY"}},
        {L"CANCELLED", false, false, {"start CANCELLED", "cancelled CANCELLED"}},
        {L"Failing", false, true, {"start FAILING", "failed FAILING"}},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(OdString(one.name).toUtf8());
        log.clear();
        // Cleared so the check below proves this call passed its context, not an earlier one.
        first.context = nullptr;
        if (one.throws)
        {
            // The failing command reaches the reactors as failed before its OdError leaves
            // executeCommand.
            EXPECT_THROW(odedRegCmds()->executeCommand(one.name, context), OdError);
        }
        else
        {
            // Answers true when the command returns and false when it throws OdEdCancel; the
            // cancel does not escape.
            EXPECT_EQ(odedRegCmds()->executeCommand(one.name, context), one.ended);
        }
        EXPECT_EQ(log, one.expected);
        EXPECT_EQ(first.context, context.get());
    }
}

TEST_F(CommandStackTest, CommandsByName)
{
    EXPECT_EQ(odedRegCmds()->lookupCmd(L"okay").get(), &ok);
    // A command whose name is already registered is refused with an exception.
    EXPECT_THROW(odedRegCmds()->addCommand(&ok), OdError);
    // An unknown name throws rather than answering false.
    EXPECT_THROW(odedRegCmds()->executeCommand(L"NOSUCH", context), OdError);
    // removeCmd answers whether a command of that name was there, so the second removal answers
    // false.
    EXPECT_TRUE(odedRegCmds()->removeCmd(L"OKAY"));
    EXPECT_FALSE(odedRegCmds()->removeCmd(L"OKAY"));
    EXPECT_TRUE(odedRegCmds()->lookupCmd(L"OKAY").isNull());
    EXPECT_NE(OdEdCommandStack::desc(), nullptr);
}

TEST_F(CommandStackTest, AReactorMayLeaveWhileItIsTold)
{
    // As the alignment grip's reactor does when the outermost command ends.
    odedRegCmds()->addReactor(&second);
    // first was added first and hears the start first; it takes both reactors off before second is
    // told.
    first.onStart = [this] {
        odedRegCmds()->removeReactor(&first);
        odedRegCmds()->removeReactor(&second);
    };
    odedRegCmds()->executeCommand(L"OKAY", context);
    // Only first's start remains: second never heard the start, and neither reactor heard the end.
    EXPECT_EQ(log, Strings{"start OKAY"});
}
} // namespace
