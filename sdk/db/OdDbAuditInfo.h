// Counts of the errors an audit found and fixed.
#pragma once

#include "base/OdString.h"

#include <vector>

/// Collects audit results. Fixing is allowed only when fixErrors() is true; counts accumulate.
class OdDbAuditInfo
{
public:
    explicit OdDbAuditInfo(bool fixErrors = false) : m_fixErrors(fixErrors) {}
    virtual ~OdDbAuditInfo() = default;

    bool fixErrors() const { return m_fixErrors; }
    void setFixErrors(bool fix) { m_fixErrors = fix; }
    void errorsFound(int count) { m_numErrors += count; }
    void errorsFixed(int count) { m_numFixes += count; }
    int numErrors() const { return m_numErrors; }
    int numFixes() const { return m_numFixes; }

    /// Records a message naming the object, what is wrong, the valid value and the default used.
    virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                            const OdString& defaultValue)
    {
        m_messages.push_back(name + L": " + value + L" (" + validation + L", " + defaultValue + L")");
    }
    const std::vector<OdString>& messages() const { return m_messages; }

private:
    bool m_fixErrors;
    int m_numErrors = 0;
    int m_numFixes = 0;
    std::vector<OdString> m_messages;
};
