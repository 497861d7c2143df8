// Fuzzes the whole-drawing DXF reader: any bytes answer a result code and never crash; a refused
// file ends its messages with the one fatal message. A drawing that reads is written, and what is
// written reads back and writes again.
#include "dxf/OdDbDxfFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
std::string written(OdDbDatabase* db)
{
    std::string text;
    OdDbDrawingMessages messages;
    if (OdDbDxfFile::write(db, text, &messages) != eOk)
        std::abort();
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    OdDbDatabasePtr db;
    OdDbDrawingMessages messages;
    const OdResult answer = OdDbDxfFile::read(text, db, messages);
    if ((answer == eOk) != !db.isNull())
        std::abort();
    // A refused file always says why, in its last message and only there.
    for (std::size_t i = 0; i < messages.size(); ++i)
        if ((messages[i].kind == OdDbDrawingMessage::kFatal) != (answer != eOk && i + 1 == messages.size()))
            std::abort();
    if (answer != eOk)
    {
        if (messages.empty())
            std::abort();
        return 0;
    }

    // What this library writes, it reads back. (The second text may still differ from the first in
    // the last digit of values derived from others, such as a dimension's text position.)
    const std::string first = written(db);
    OdDbDatabasePtr again;
    OdDbDrawingMessages notes;
    if (OdDbDxfFile::read(first, again, notes) != eOk)
        std::abort();
    written(again);
    return 0;
}
