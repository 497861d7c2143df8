// Drawing file messages: each kind's text is made from the message's data (record, handle, counts,
// detail), the line stays out of the text and goes before it in format(), and kinds have stable
// names for machines. The wording itself is not tested: it is for people and may change.
#include "dxf/OdDbDrawingMessage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using Message = OdDbDrawingMessage;

TEST(OdDbDrawingMessage, TheTextIsMadeFromTheData)
{
    struct Case
    {
        const char* name;
        Message message;
        std::vector<const wchar_t*> holds; ///< pieces of the data the text must show
    };
    const Case cases[] = {
        {"unknown records", Message::unknownRecords(L"IMAGEDEF", 2, 147), {L"IMAGEDEF", L"2"}},
        {"unread code", Message::unreadCode(L"DICTIONARY", 999, 3, 19), {L"DICTIONARY", L"999", L"3"}},
        {"record kept as read", Message::about(Message::kKeptAsRead, 30, L"XRECORD", 0xB, L"its class cannot read it"),
         {L"XRECORD", L"B", L"its class cannot read it"}},
        {"record left out without handle", Message::about(Message::kLeftOut, 3, L"LAYER", 0, L"outside a table"),
         {L"LAYER", L"outside a table"}},
        {"object repaired", Message::about(Message::kRepaired, 0, OdString(), 0x2A, L"it is on layer 0 now"),
         {L"2A", L"it is on layer 0 now"}},
        {"section kept", Message::make(Message::kKeptAsRead, 179, L"section THUMBNAILIMAGE is not read"),
         {L"section THUMBNAILIMAGE is not read"}},
        {"notice", Message::make(Message::kNotice, 4, L"the file is of release AC1009"),
         {L"the file is of release AC1009"}},
        {"fatal", Message::make(Message::kFatal, 5, L"group code 'x' is not an integer"),
         {L"group code 'x' is not an integer"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OdString text = c.message.text();
        for (const wchar_t* piece : c.holds)
            EXPECT_GE(text.find(piece), 0) << OdString(piece).toUtf8() << " in " << text.toUtf8();
        EXPECT_EQ(text.find(L"line"), -1) << text.toUtf8();
        const OdString line = OdString(std::to_wstring(c.message.line).c_str());
        EXPECT_EQ(c.message.format(L"a.dxf"), (c.message.line ? L"a.dxf:" + line + L": " : OdString(L"a.dxf: ")) + text);
        EXPECT_EQ(c.message.format(OdString()), (c.message.line ? L"line " + line + L": " : OdString()) + text);
    }
}

TEST(OdDbDrawingMessage, KindsHaveDistinctNames)
{
    const Message::Kind kinds[] = {Message::kUnknownRecord, Message::kUnreadCode, Message::kKeptAsRead,
                                   Message::kRepaired,      Message::kLeftOut,    Message::kNotice,
                                   Message::kFatal};
    std::set<std::string> names;
    for (Message::Kind kind : kinds)
        names.insert(Message::kindName(kind));
    EXPECT_EQ(names.size(), std::size(kinds));
    EXPECT_STREQ(Message::kindName(Message::kUnknownRecord), "unknown-record");
    EXPECT_STREQ(Message::kindName(Message::kLeftOut), "left-out");
}
} // namespace
