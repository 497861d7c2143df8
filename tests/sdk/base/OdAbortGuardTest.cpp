// The abort-unless-committed scope guard: which ways out of a scope run the abort.
#include "base/OdAbortGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(OdAbortGuard, ACommittedScopeDoesNotAbort)
{
    int aborts = 0;
    {
        OdAbortGuard guard([&] { ++aborts; });
        // commit() disarms the guard, so its destructor leaves the callback uncalled.
        guard.commit();
    }
    EXPECT_EQ(aborts, 0);
}

TEST(OdAbortGuard, EveryOtherWayOutAbortsOnce)
{
    int aborts = 0;
    const auto earlyReturn = [&](bool leave)
    {
        OdAbortGuard guard([&] { ++aborts; });
        // The true path leaves before commit(), so the guard's destructor runs the abort.
        if (leave)
            return;
        guard.commit();
    };
    earlyReturn(true);
    EXPECT_EQ(aborts, 1);
    // The false path commits, so the count stays at 1.
    earlyReturn(false);
    EXPECT_EQ(aborts, 1);
    {
        // A guard that reaches the end of its block uncommitted aborts there.
        OdAbortGuard neverCommitted([&] { ++aborts; });
    }
    EXPECT_EQ(aborts, 2);
}

TEST(OdAbortGuard, AFailureIsAbortedAndThrownOnUnchanged)
{
    std::string log;
    try
    {
        OdAbortGuard guard([&] { log += "abort;"; });
        log += "work;";
        throw std::runtime_error("failed");
    }
    catch (const std::runtime_error& error)
    {
        log += std::string("caught ") + error.what();
    }
    // The abort runs while the exception unwinds, before the handler, and the handler still sees
    // the original error and its text.
    EXPECT_EQ(log, "work;abort;caught failed");
}

TEST(OdAbortGuard, GuardsUnwindInnerFirst)
{
    std::string log;
    EXPECT_THROW(
        {
            OdAbortGuard outer([&] { log += "outer;"; });
            OdAbortGuard inner([&] { log += "inner;"; });
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    // Locals are destroyed in reverse order of declaration, so the guard declared last aborts
    // first.
    EXPECT_EQ(log, "inner;outer;");
}

TEST(OdAbortGuard, AnAbortThatThrowsOnAPlainWayOutPassesItsErrorOn)
{
    // No exception is in flight when this scope ends, so the abort's throw leaves the destructor;
    // that needs a destructor declared noexcept(false), since a throwing noexcept destructor ends
    // the program.
    EXPECT_THROW({ OdAbortGuard guard([] { throw std::logic_error("abort failed"); }); }, std::logic_error);
}
