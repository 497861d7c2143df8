// User-visible texts: Qt translation and decimal numbers.
#include "FxCustBlockText.h"

#include <QCoreApplication>
#include <QString>

#include <charconv>

OdString FxCustBlockText::Translate(const char* context, const char* text)
{
    return OdString(QCoreApplication::translate(context, text).toStdWString());
}

OdString FxCustBlockText::FormatNumber(OdDbDatabase*, unsigned int number)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return OdString(std::wstring(digits, end));
}
