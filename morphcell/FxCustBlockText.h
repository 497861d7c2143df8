// User-visible texts of the module: translation in the module's contexts and numbers in names.
#pragma once

#include "base/OdString.h"

#include <string_view>

class OdDbDatabase;

/// Texts shown to users.
class FxCustBlockText
{
public:
    FxCustBlockText() = delete;

    /// text translated in context (one of the module's translation contexts).
    static OdString Translate(const char* context, const char* text);
    /// number as the drawing's number formatter shows it in names (plain decimal digits).
    static OdString FormatNumber(OdDbDatabase* database, unsigned int number);
    /// The number text shows when it is exactly what FormatNumber writes for it.
    static bool ParseNumber(std::wstring_view text, unsigned int& number);
};
