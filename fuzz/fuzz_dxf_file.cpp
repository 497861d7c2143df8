// Fuzzes the whole-drawing DXF reader: any bytes answer a result code and never crash; a refused
// file ends its messages with the one fatal message. A drawing that reads is written, and what is
// written reads back and writes again to the same text. The customizable-block module's classes
// are registered, so its block storage and graphs are read as such; a drawing that reads has them
// audited with fixes.
#include "FxAssertReporter.h"
#include "FxCustBlockClasses.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbAuditInfo.h"
#include "dxf/OdDbDxfFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
/// The module's classes and a reporter that keeps assertions quiet, set up once.
void setUp()
{
    static const bool done = [] {
        FxCustBlockClasses::RegisterAll();
        SetFxAssertSink([](const FxAssertReport&) {});
        return true;
    }();
    (void)done;
}

/// Audits, with fixes, every block storage and graph of db, then asks the storage about each block
/// it keeps, as opening the drawing's insertions does.
void auditCustomizableBlocks(OdDbDatabase* db)
{
    OdDbAuditInfo info(true);
    const OdUInt64 seed = db->handseed().value();
    for (OdUInt64 handle = 1; handle < seed; ++handle)
    {
        const OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForWrite);
        if (!CFxDbCustBlockStorage::cast(object).isNull() || !CFxDbCustBlockGraph::cast(object).isNull())
            object->audit(&info);
    }
    const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
    if (storage.isNull())
        return;
    for (const OdDbObjectId& blockId : storage->GetAllBlocks())
    {
        CFxDbCustBlockGraphPtr graph;
        storage->GetUpdatedGraph(blockId, graph);
        storage->IsNewBlockInstanceRequired(blockId);
    }
}

std::string written(OdDbDatabase* db)
{
    std::string text;
    OdDbDrawingMessages messages;
    if (OdDbDxfFile::write(db, text, &messages) != eOk)
        std::abort();
    return text;
}

/// Reads text in mode; answers whether a database came, checking that a refused file says why, in
/// its last message and only there.
bool read(std::string_view text, OdDbDrawingReadMode mode, OdDbDatabasePtr& db)
{
    OdDbDrawingMessages messages;
    const OdResult answer = OdDbDxfFile::read(text, db, messages, mode);
    if ((answer == eOk) != !db.isNull())
        std::abort();
    for (std::size_t i = 0; i < messages.size(); ++i)
        if ((messages[i].kind == OdDbDrawingMessage::kFatal) != (answer != eOk && i + 1 == messages.size()))
            std::abort();
    if (answer != eOk && messages.empty())
        std::abort();
    return answer == eOk;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUp();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    OdDbDatabasePtr db;
    // A file refused as cut short is read again as far as it goes, as mcell --recover does.
    if (!read(text, OdDbDrawingReadMode::kStrict, db) && !read(text, OdDbDrawingReadMode::kRecover, db))
        return 0;

    // What this library writes, it reads back and writes again to the same text: what was read is
    // kept, so saving is a fixed point.
    const std::string first = written(db);
    OdDbDatabasePtr again;
    OdDbDrawingMessages notes;
    if (OdDbDxfFile::read(first, again, notes) != eOk)
        std::abort();
    if (written(again) != first)
        std::abort();
    auditCustomizableBlocks(db);
    return 0;
}
