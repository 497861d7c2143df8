// Texts longer than one DXF item: written as continuation items before a final item, and joined
// back while reading.
#pragma once

#include "db/OdDbDxfFiler.h"

/// Collects a long text while reading: parts under the continuation code, then the final part.
class OdDxfLongText
{
public:
    /// The longest text one item holds; longer texts go out in parts.
    static constexpr int kMaxItemText = 250;

    /// Writes text as items of continuationCode holding kMaxItemText characters each, then the
    /// rest under finalCode (always written, possibly empty).
    static void write(OdDbDxfFiler* filer, int finalCode, int continuationCode, const OdString& text);

    OdDxfLongText(int finalCode, int continuationCode)
        : m_finalCode(finalCode), m_continuationCode(continuationCode)
    {
    }

    /// Takes the current item when it is part of the text (answers whether it was).
    bool take(OdDbDxfFiler* filer, int code);
    const OdString& text() const { return m_text; }

private:
    int m_finalCode;
    int m_continuationCode;
    OdString m_text;
    bool m_complete = false;
};
