// Fuzzes the native binary file reader: any bytes answer a result code and never crash. A file that
// reads writes back bytes that read again into the same bytes, and a transaction that writes every
// object and aborts leaves those bytes unchanged.
#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbObject.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
std::vector<OdUInt8> written(const OdDbDatabase* db)
{
    OdStaticRxObject<OdMemoryStream> stream;
    if (db->writeBinary(&stream) != eOk)
        std::abort();
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}

OdDbDatabasePtr read(const std::vector<OdUInt8>& bytes)
{
    OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
    OdDbDatabasePtr db;
    if (OdDbDatabase::readBinary(&stream, db) != eOk)
        std::abort();
    return db;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OdStaticRxObject<OdFlatMemStream> input(data, size);
    OdDbDatabasePtr db;
    const OdResult answer = OdDbDatabase::readBinary(&input, db);
    if ((answer == eOk) != !db.isNull())
        std::abort();
    if (answer != eOk)
        return 0;

    // What this library writes, it reads back to the same bytes.
    const std::vector<OdUInt8> first = written(db);
    OdDbDatabasePtr again = read(first);
    if (written(again) != first)
        std::abort();

    // Saving every object for undo and reading it back in place changes nothing.
    std::vector<OdDbObjectId> ids;
    for (const auto& entry : again->impl()->stubs())
        if (entry.second->object)
            ids.push_back(OdDbObjectId(entry.second.get()));
    again->startTransaction();
    for (const OdDbObjectId& id : ids)
        if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true))
            object->assertWriteEnabled();
    again->abortTransaction();
    if (written(again) != first)
        std::abort();
    return 0;
}
