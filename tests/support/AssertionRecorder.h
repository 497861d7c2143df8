// Test access to the host's assertion reporter: unexpected reports fail the running test.
#pragma once

#include "FxAssertReporter.h"

#include <string>
#include <vector>

namespace mctest
{
/// While alive, assertion reports are collected here instead of failing the test.
class AssertionRecorder
{
public:
    AssertionRecorder();
    ~AssertionRecorder();
    AssertionRecorder(const AssertionRecorder&) = delete;
    AssertionRecorder& operator=(const AssertionRecorder&) = delete;

    const std::vector<FxAssertReport>& reports() const { return m_reports; }
    /// The expressions reported so far, in order.
    std::vector<std::wstring> expressions() const;
    void clear() { m_reports.clear(); }

private:
    std::vector<FxAssertReport> m_reports;
    FxAssertSink m_previous;
};

/// Installs the sink that fails the running test on any report (done by the test main).
void InstallFailingAssertSink();
} // namespace mctest
