// The scope guard of operations that undo their work when they fail part-way: the abort runs when
// the scope is left without commit().
#pragma once

#include <utility>

/// Runs its abort when it goes out of scope, unless commit() was called first. An operation makes
/// one as soon as it has something to undo and commits when the rest went well, so every way out
/// that is not a success (an exception, an early return) undoes it:
///
///     OdAbortGuard guard([&] { undo(); });
///     ... work that may throw ...
///     guard.commit();
///
/// The exception that left the scope goes on to the caller after the abort. An abort that runs
/// while an exception is on its way out must not throw itself: two exceptions at once end the
/// program (std::terminate), as for any destructor that throws then. A guard that is never
/// committed runs its abort on every way out.
template <class Abort> class OdAbortGuard
{
public:
    explicit OdAbortGuard(Abort abort) : m_abort(std::move(abort)) {}
    // Not noexcept: an abort that throws on a plain way out passes its exception on.
    ~OdAbortGuard() noexcept(false)
    {
        if (!m_committed)
            m_abort();
    }
    OdAbortGuard(const OdAbortGuard&) = delete;
    OdAbortGuard& operator=(const OdAbortGuard&) = delete;

    /// The operation succeeded: the abort does not run.
    void commit() { m_committed = true; }

private:
    Abort m_abort;
    bool m_committed = false;
};
