// Long DXF texts: splitting into continuation items and joining them back.
#include "db/OdDxfLongText.h"

// A 600-character text goes out as continuation items for characters 0-249 and 250-499, then a
// final item of 100. A text of exactly 250 is a single final item, and an empty text is one empty
// final item.
void OdDxfLongText::write(OdDbDxfFiler* filer, int finalCode, int continuationCode, const OdString& text)
{
    int start = 0;
    while (text.getLength() - start > kMaxItemText)
    {
        filer->wrString(continuationCode, text.mid(start, kMaxItemText));
        start += kMaxItemText;
    }
    filer->wrString(finalCode, text.mid(start));
}

bool OdDxfLongText::take(OdDbDxfFiler* filer, int code)
{
    // Once the final part has been taken, every later item is refused and left for the caller.
    if (m_complete || (code != m_continuationCode && code != m_finalCode))
        return false;
    m_text += filer->rdString();
    m_complete = code == m_finalCode;
    return true;
}
