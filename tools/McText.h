// Conversions between the SDK's strings and Qt's, for the tool's output and file names.
#pragma once

#include "base/OdString.h"

#include <QString>

/// OdString (UTF-32 on this platform) to QString.
inline QString mcQString(const OdString& text)
{
    return QString::fromStdWString(text.str());
}

/// QString to OdString.
inline OdString mcOdString(const QString& text)
{
    return OdString(text.toStdWString());
}
