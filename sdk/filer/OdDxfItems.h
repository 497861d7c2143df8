// Helpers for objects filing their DXF items: a reading loop that stops at the first item a class
// does not take, and texts longer than one item (split into continuation items).
#pragma once

#include "filer/OdDbDxfFiler.h"

namespace OdDxfItems
{
/// Calls take(groupCode) for each next item while it answers true; the first item it does not take
/// is pushed back for the caller (the next subclass, extended data, or what the reader reports).
template <class Take> void readWhile(OdDbDxfFiler* filer, Take take)
{
    for (;;)
    {
        const int code = filer->nextItem();
        if (code == -1)
            return;
        if (!take(code))
        {
            filer->pushBackItem();
            return;
        }
    }
}

/// The longest text one item holds; longer texts go out in parts.
constexpr int kMaxItemText = 250;

/// Writes text as items of continuationCode holding kMaxItemText characters each, then the rest
/// under finalCode (always written, possibly empty).
void writeLongText(OdDbDxfFiler* filer, int finalCode, int continuationCode, const OdString& text);
} // namespace OdDxfItems

/// Collects a long text while reading: parts under the continuation code, then the final part.
class OdDxfLongText
{
public:
    OdDxfLongText(int finalCode, int continuationCode) : m_finalCode(finalCode), m_continuationCode(continuationCode) {}

    /// Takes the current item when it is part of the text (answers whether it was).
    bool take(OdDbDxfFiler* filer, int code);
    /// Whether the final part was read.
    bool complete() const { return m_complete; }
    const OdString& text() const { return m_text; }

private:
    int m_finalCode;
    int m_continuationCode;
    OdString m_text;
    bool m_complete = false;
};
