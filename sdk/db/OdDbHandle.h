// The 64-bit handle that identifies an object within its database.
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"

#include <functional>

/// Unsigned 64-bit handle; 0 is the null handle. Text form: upper-case hexadecimal without prefix.
class OdDbHandle
{
public:
    OdDbHandle() = default;
    OdDbHandle(OdUInt64 value) : m_value(value) {}

    bool isNull() const { return m_value == 0; }
    operator OdUInt64() const { return m_value; }
    OdUInt64 value() const { return m_value; }
    OdDbHandle& operator++()
    {
        ++m_value;
        return *this;
    }
    OdDbHandle operator+(OdUInt64 n) const { return OdDbHandle(m_value + n); }

    /// Hexadecimal text ("1F"); "0" for the null handle.
    OdString ascii() const;
    /// Parses hexadecimal text; answers false (handle untouched) for anything else or overflow.
    static bool fromAscii(const OdString& text, OdDbHandle& handle);

    friend bool operator==(OdDbHandle a, OdDbHandle b) { return a.m_value == b.m_value; }
    friend bool operator!=(OdDbHandle a, OdDbHandle b) { return a.m_value != b.m_value; }
    friend bool operator<(OdDbHandle a, OdDbHandle b) { return a.m_value < b.m_value; }

private:
    OdUInt64 m_value = 0;
};

namespace std
{
template <> struct hash<OdDbHandle>
{
    std::size_t operator()(OdDbHandle h) const noexcept { return std::hash<OdUInt64>()(h.value()); }
};
} // namespace std
