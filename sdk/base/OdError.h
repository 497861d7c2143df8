// The exception thrown by SDK operations whose contract names an error.
#pragma once

#include "base/OdResult.h"

#include <exception>

/// Exception carrying an OdResult code.
class OdError : public std::exception
{
public:
    explicit OdError(OdResult code) : m_code(code) {}

    /// The result code carried by this error.
    OdResult code() const { return m_code; }

    /// A short English description of the code.
    const char* what() const noexcept override;

    /// Description of any result code ("unknown error" for a value that is no code).
    static const char* description(OdResult code);
    /// The name of a result code as the enumeration spells it ("eInvalidIndex"), or null for a
    /// value that is no code; for messages meant for developers.
    static const char* name(OdResult code);

private:
    OdResult m_code;
};

/// Thrown for an index outside the valid range (code 28).
class OdError_InvalidIndex : public OdError
{
public:
    OdError_InvalidIndex() : OdError(eInvalidIndex) {}
};

/// Thrown when an object is not of the class required (code 63).
class OdError_NotThatKindOfClass : public OdError
{
public:
    OdError_NotThatKindOfClass() : OdError(eNotThatKindOfClass) {}
};
