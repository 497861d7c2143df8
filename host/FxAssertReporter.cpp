// Default printing sink and the replaceable sink slot of the assertion reporter.
#include "FxAssertReporter.h"

#include <cstdio>
#include <mutex>

namespace
{
std::mutex g_sinkMutex;
// Empty until SetFxAssertSink installs one; while empty, reports are printed.
FxAssertSink g_sink;

void printReport(const FxAssertReport& report)
{
    std::fprintf(stderr, "Assertion failed: %ls (%ls:%d)\n", report.expression.c_str(), report.file.c_str(),
                 report.line);
}
} // namespace

FxAssertSink SetFxAssertSink(FxAssertSink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    FxAssertSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void NimbarAssertFuncW(const wchar_t* file, int line, const wchar_t* expression)
{
    // Null pointers become empty text, so printing never passes null to %ls.
    FxAssertReport report{file ? file : L"", line, expression ? expression : L""};
    FxAssertSink sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        // The sink is copied under the lock and called outside it, so a sink may itself assert or
        // replace the sink without deadlocking on this mutex.
        sink = g_sink;
    }
    if (sink)
        sink(report);
    else
        printReport(report);
}
