// Long DXF texts: splitting into continuation items and joining them back.
#include "filer/OdDxfItems.h"

void OdDxfItems::writeLongText(OdDbDxfFiler* filer, int finalCode, int continuationCode, const OdString& text)
{
    int start = 0;
    // While more than 250 characters remain, a continuation item of 250 goes out. For 600
    // characters that gives two continuations and a final 100; for 500, one continuation and a
    // final 250.
    while (text.getLength() - start > kMaxItemText)
    {
        filer->wrString(continuationCode, text.mid(start, kMaxItemText));
        start += kMaxItemText;
    }
    filer->wrString(finalCode, text.mid(start));
}

bool OdDxfLongText::take(OdDbDxfFiler* filer, int code)
{
    // Once the final part is read, both codes are refused, so later items with them go back to the
    // caller.
    if (code == m_continuationCode && !m_complete)
    {
        m_text += filer->rdString();
        return true;
    }
    if (code == m_finalCode && !m_complete)
    {
        m_text += filer->rdString();
        m_complete = true;
        return true;
    }
    return false;
}
