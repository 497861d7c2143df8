// A drawing of the module's tests through DXF: written, read back without a message, and written
// again to the same text.
#pragma once

#include "db/OdDbDatabase.h"
#include "dxf/OdDbDrawingMessage.h"
#include "dxf/OdDbDxfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace graphtest
{
/// Reads db's DXF text back into copy; every message of the read fails the test, and so does a
/// copy whose own DXF text differs. Call it through ASSERT_NO_FATAL_FAILURE.
inline void readBackThroughDxf(OdDbDatabase* db, OdDbDatabasePtr& copy)
{
    std::string text;
    ASSERT_EQ(OdDbDxfFile::write(db, text), eOk);
    OdDbDrawingMessages messages;
    ASSERT_EQ(OdDbDxfFile::read(text, copy, messages), eOk);
    for (const OdDbDrawingMessage& message : messages)
        ADD_FAILURE() << message.format(L"door.dxf").toUtf8();
    std::string again;
    ASSERT_EQ(OdDbDxfFile::write(copy, again), eOk);
    EXPECT_EQ(again, text);
}
} // namespace graphtest
