// Drawing file messages: made from their kind, place and detail.
#include "dxf/OdDbDrawingMessage.h"

#include "base/OdNumberText.h"

namespace
{
OdString number(OdInt64 value)
{
    // Integer text from OdNumberText, converted from UTF-8.
    return OdString::fromUtf8(OdNumberText::intToText(value));
}
} // namespace

OdDbDrawingMessage OdDbDrawingMessage::make(Kind kind, OdUInt32 line, const OdString& detail)
{
    OdDbDrawingMessage message;
    message.kind = kind;
    message.line = line;
    message.detail = detail;
    return message;
}

OdDbDrawingMessage OdDbDrawingMessage::about(Kind kind, OdUInt32 line, const OdString& record,
                                             OdDbHandle handle, const OdString& detail)
{
    OdDbDrawingMessage message = make(kind, line, detail);
    message.record = record;
    message.handle = handle;
    return message;
}

OdDbDrawingMessage OdDbDrawingMessage::unknownRecords(const OdString& record, OdUInt32 count,
                                                      OdUInt32 firstLine)
{
    // Handle and detail stay empty; text() builds the sentence from count and record instead.
    OdDbDrawingMessage message = about(kUnknownRecord, firstLine, record, OdDbHandle(), OdString());
    message.count = count;
    return message;
}

OdDbDrawingMessage OdDbDrawingMessage::unreadCode(const OdString& record, int groupCode, OdUInt32 count,
                                                  OdUInt32 firstLine)
{
    OdDbDrawingMessage message = about(kUnreadCode, firstLine, record, OdDbHandle(), OdString());
    message.groupCode = groupCode;
    message.count = count;
    return message;
}

OdString OdDbDrawingMessage::text() const
{
    // Example: count 3, record "XRECORD" gives "3 XRECORD record(s) of a kind not modelled here,
    // kept as read".
    if (kind == kUnknownRecord)
        return number(count) + L" " + record + L" record(s) of a kind not modelled here, kept as read";
    if (kind == kUnreadCode)
        return record + L": group code " + number(groupCode) + L" not read by its class, left out (" +
               number(count) + L" item(s))";
    OdString out;
    // The prefix is the record name (with the handle when it is not null), else "object H" for a
    // handle alone, else nothing.
    if (!record.isEmpty())
        out = record + L" record" + (handle.isNull() ? OdString() : L" " + handle.ascii()) + L": ";
    else if (!handle.isNull())
        out = L"object " + handle.ascii() + L": ";
    out += detail;
    // Only these two kinds add a suffix; for the others the detail alone says what was done.
    if (kind == kKeptAsRead)
        out += L"; kept as read";
    else if (kind == kLeftOut)
        out += L"; left out";
    return out;
}

OdString OdDbDrawingMessage::format(const OdString& fileName) const
{
    OdString out = fileName;
    if (line != 0)
        out += (fileName.isEmpty() ? L"line " : L":") + number(line);
    if (!out.isEmpty())
        out += L": ";
    return out + text();
}

const char* OdDbDrawingMessage::kindName(Kind kind)
{
    switch (kind)
    {
    case kUnknownRecord:
        return "unknown-record";
    case kUnreadCode:
        return "unread-code";
    case kKeptAsRead:
        return "kept-as-read";
    case kRepaired:
        return "repaired";
    case kLeftOut:
        return "left-out";
    case kNotice:
        return "notice";
    case kFatal:
        return "fatal";
    }
    // A value outside the enum is named "fatal".
    return "fatal";
}
