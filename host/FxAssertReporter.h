// The host's assertion reporter: internal inconsistencies are reported here and execution goes on.
#pragma once

#include <functional>
#include <string>

/// One assertion report: source file, line and the failed expression.
struct FxAssertReport
{
    std::wstring file;
    int line = 0;
    std::wstring expression;
};

/// Receives assertion reports; installed with SetFxAssertSink.
using FxAssertSink = std::function<void(const FxAssertReport&)>;

/// Replaces the sink that receives reports and answers the previous one. An empty sink
/// restores the default, which prints each report to standard error.
FxAssertSink SetFxAssertSink(FxAssertSink sink);

/// Reports a failed expression to the installed sink; always returns to the caller.
void NimbarAssertFuncW(const wchar_t* file, int line, const wchar_t* expression);

/// Reports `expression` with the calling source position when `condition` is false.
#define FX_ASSERT(condition)                                                                            \
    do                                                                                                  \
    {                                                                                                   \
        if (!(condition))                                                                               \
            NimbarAssertFuncW(FX_ASSERT_WIDEN(__FILE__), __LINE__, FX_ASSERT_WIDEN(#condition));        \
    } while (0)
#define FX_ASSERT_WIDEN2(text) L##text
#define FX_ASSERT_WIDEN(text) FX_ASSERT_WIDEN2(text)
