// Recording and failing sinks for assertion reports in tests.
#include "AssertionRecorder.h"

#include <gtest/gtest.h>

namespace mctest
{
AssertionRecorder::AssertionRecorder()
{
    // The sink that SetFxAssertSink hands back is the one that was installed before this one. It
    // is kept so that the destructor can put it back, which lets recorders nest and unwind in
    // reverse order.
    m_previous = SetFxAssertSink([this](const FxAssertReport& report) { m_reports.push_back(report); });
}

AssertionRecorder::~AssertionRecorder()
{
    // Putting the previous sink back means reports made after the recorder is gone fail the test
    // again.
    SetFxAssertSink(std::move(m_previous));
}

std::vector<std::wstring> AssertionRecorder::expressions() const
{
    std::vector<std::wstring> out;
    for (const FxAssertReport& report : m_reports)
        out.push_back(report.expression);
    return out;
}

void InstallFailingAssertSink()
{
    SetFxAssertSink([](const FxAssertReport& report) {
        // ADD_FAILURE marks the running test as failed but lets it go on, so one test can show
        // several unexpected reports.
        ADD_FAILURE() << "unexpected assertion report: " << ::testing::PrintToString(report.expression)
                      << " at " << ::testing::PrintToString(report.file) << ":" << report.line;
    });
}
} // namespace mctest
