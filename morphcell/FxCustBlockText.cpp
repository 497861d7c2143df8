// User-visible texts: Qt translation and decimal numbers.
#include "FxCustBlockText.h"

#include <QCoreApplication>
#include <QString>

#include <charconv>

OdString FxCustBlockText::Translate(const char* context, const char* text)
{
    // Converted from QString to std::wstring and then to OdString; when no translation is loaded,
    // the source text comes back unchanged.
    return OdString(QCoreApplication::translate(context, text).toStdWString());
}

OdString FxCustBlockText::FormatNumber(OdDbDatabase*, unsigned int number)
{
    // Room enough for any 32-bit value, since 4294967295 takes 10 characters.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return OdString(std::wstring(digits, end));
}

bool FxCustBlockText::ParseNumber(std::wstring_view text, unsigned int& number)
{
    // Plain decimal digits without a leading zero: the only form FormatNumber writes.
    if (text.empty() || text.size() > 10 || (text[0] == L'0' && text.size() > 1))
        return false;
    // Wide digits are narrowed into a char buffer for from_chars. E.g. "4294967296" passes the
    // length check, but for a 32-bit unsigned int from_chars reports out of range, so the result
    // is false.
    char digits[10];
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        digits[i] = static_cast<char>(text[i]);
    }
    const auto result = std::from_chars(digits, digits + text.size(), number);
    return result.ec == std::errc() && result.ptr == digits + text.size();
}
