// The native binary drawing file: writing every object in handle order, and a reader that checks
// every count, length and handle before it trusts it.
#include "db/OdDbNativeFile.h"

#include "db/OdDbBinaryFiler.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbObjectFiling.h"
#include "db/OdDbProxyObject.h"
#include "db/OdDbRegAppTable.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <cstring>
#include <limits>

namespace
{
const OdUInt8 kMagic[8] = {'M', 'C', 'E', 'L', 'L', 'D', 'B', 0x1A};
// readObjects rejects any other value with eInvalidFileFormat, so changing this number makes files
// written under the current one unreadable.
constexpr OdUInt32 kFormatVersion = 2;
// The smallest record: an empty class name's count, a handle and a byte count.
constexpr OdUInt64 kMinRecordSize = 4 + 8 + 4;

// A proxy is written under the class name it was read with, so a later reader that knows that
// class can make the real object again instead of another proxy.
OdString recordClassName(const OdDbObject* object)
{
    if (const OdDbProxyObject* proxy = OdDbProxyObject::cast(object).get())
        return proxy->originalClassName();
    return object->isA()->name();
}

// Live objects are gathered first so that the count in the header equals the number of records
// that follow. The reader accepts only strictly ascending handles, so the stub container must
// iterate in ascending handle order.
void writeObjects(const OdDbDatabase* database, OdDbDwgFiler& out)
{
    // The filing calls take a non-const database pointer.
    OdDbDatabase* db = const_cast<OdDbDatabase*>(database);
    const OdDbDatabaseImpl* impl = database->impl();
    std::vector<OdDbObject*> objects;
    for (const auto& entry : impl->stubs())
    {
        const OdDbStub* stub = entry.second.get();
        // Stubs with no resident object, and erased ones, are skipped entirely; their handles
        // simply do not appear in the file.
        if (stub->object && !(stub->flags & OdDbStub::kErased))
            objects.push_back(stub->object);
    }
    out.wrBytes(kMagic, sizeof kMagic);
    out.wrUInt32(kFormatVersion);
    out.wrDbHandle(impl->m_handseed);
    out.wrDbHandle(impl->m_namedObjectsDictionaryId.getHandle());
    out.wrDbHandle(impl->m_regAppTableId.getHandle());
    // The reader loops exactly this many times and then demands the end of the stream, so this
    // count and the records written must agree.
    out.wrUInt32(static_cast<OdUInt32>(objects.size()));

    // One buffer is reused and cleared for each object, so its size is always the current object's
    // record alone.
    OdStaticRxObject<OdMemoryStream> record;
    for (OdDbObject* object : objects)
    {
        record.clear();
        OdString className;
        {
            // Saving reads objects whatever their open state, and tells nobody.
            OdDbObjectAccess::InternalAccess access(object, OdDb::kForRead);
            // InternalAccess opens a closed object for read and marks internal access. Its
            // destructor restores the mode and flags, so saving leaves no open state, no undo
            // record and no notification behind.
            className = recordClassName(object);
            // The record goes to memory first so that its length can be written ahead of its
            // bytes.
            OdDbObjectFiling::write(object, &record, OdDb::kFileFiler, db);
        }
        out.wrString(className);
        out.wrDbHandle(object->getDbHandle());
        out.wrUInt32(static_cast<OdUInt32>(record.size()));
        // An empty record is written as its zero count alone; the reader likewise skips rdBytes
        // for a size of zero.
        if (record.size() != 0)
            out.wrBytes(record.data(), static_cast<OdUInt32>(record.size()));
    }
}

// A class we can make and read; anything else is kept as a proxy.
OdDbObjectPtr newObjectOfClass(const OdString& className)
{
    // A null answer here covers unknown class names, classes not derived from OdDbObject and proxy
    // classes themselves. readObject then makes a proxy instead.
    OdRxClass* cls = odrxGetClass(className);
    if (!cls || !cls->isDerivedFrom(OdDbObject::desc()) || cls->isDerivedFrom(OdDbProxyObject::desc()))
        return OdDbObjectPtr();
    return OdDbObject::cast(cls->create());
}

OdResult readObject(OdDbDatabase* db, const OdString& className, OdDbHandle handle, const OdBinaryData& bytes)
{
    OdDbObjectPtr object = newObjectOfClass(className);
    const bool proxy = object.isNull();
    if (proxy)
        object = OdDbProxyObject::createObject();
    // The object is bound to its handle before its fields are read, so it is already resident in
    // db under that handle while it reads.
    db->impl()->bind(object, handle);

    OdStaticRxObject<OdFlatMemStream> record(bytes);
    const OdResult answer = OdDbObjectFiling::read(object, &record, OdDb::kFileFiler, db);
    if (answer != eOk)
        return answer;
    // An object of a known class must consume exactly its bytes. For example, a 40-byte record
    // read in 36 bytes gives eInvalidData.
    if (!proxy)
        return record.isEof() ? eOk : eInvalidData;
    // For a proxy, whatever its read left unconsumed is kept raw with the original class name. For
    // example, a 40-byte record whose proxy fields took 12 keeps the other 28 bytes.
    const OdUInt64 offset = record.tell();
    OdBinaryData rest;
    rest.resize(static_cast<OdBinaryData::size_type>(bytes.size() - offset));
    if (!rest.isEmpty())
        record.getBytes(rest.asArrayPtr(), rest.size());
    // setOriginal needs write access; InternalAccess grants it without undo, modified flags or
    // notifications.
    OdDbObjectAccess::InternalAccess access(object, OdDb::kForWrite);
    static_cast<OdDbProxyObject*>(object.get())->setOriginal(className, rest);
    return eOk;
}

// The standard object of a handle, checked to be of its class; the null handle is allowed.
bool resolveStandardObject(OdDbDatabase* db, OdDbHandle handle, const OdRxClass* cls, OdDbObjectId& id)
{
    // A null handle is accepted and leaves id as it was.
    if (handle.isNull())
        return true;
    id = db->getOdDbObjectId(handle);
    const OdDbStub* stub = id.stub();
    // The handle must name an object already read in this file, of the given class or one derived
    // from it.
    return stub && stub->object && stub->object->isKindOf(cls);
}

OdResult readObjects(OdStreamBuf* stream, OdDbDatabase* db)
{
    OdStaticRxObject<OdDbBinaryFiler> in(stream, OdDb::kFileFiler, db);
    OdUInt8 magic[sizeof kMagic];
    // The length is checked before reading, so a stream shorter than the magic gives
    // eInvalidFileFormat rather than a filer exception.
    if (stream->bytesLeft() < sizeof magic)
        return eInvalidFileFormat;
    in.rdBytes(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof magic) != 0)
        return eInvalidFileFormat;
    if (in.rdUInt32() != kFormatVersion)
        return eInvalidFileFormat;
    const OdDbHandle handseed = in.rdDbHandle();
    const OdDbHandle namedObjects = in.rdDbHandle();
    const OdDbHandle regApps = in.rdDbHandle();
    const OdUInt32 count = in.rdUInt32();
    // Every record takes at least kMinRecordSize (16) bytes, so a count the remaining bytes cannot
    // hold is refused before anything is allocated. For example, 100 bytes left allow at most 6
    // records.
    if (count > stream->bytesLeft() / kMinRecordSize)
        return eInvalidData;

    // Because previous starts at 0, a handle of value 0 fails the ascending test.
    OdUInt64 previous = 0;
    for (OdUInt32 i = 0; i < count; ++i)
    {
        const OdString className = in.rdString();
        const OdDbHandle handle = in.rdDbHandle();
        // The largest value is refused because the seed must lie above every handle, and nothing
        // lies above it.
        if (className.isEmpty() || handle.value() <= previous ||
            handle.value() == std::numeric_limits<OdUInt64>::max())
            return eInvalidData;
        previous = handle.value();
        const OdUInt32 size = in.rdUInt32();
        // The size is checked against the bytes left before the buffer is resized, so a corrupt
        // length cannot force a huge allocation.
        if (size > stream->bytesLeft())
            return eEndOfFile;
        OdBinaryData bytes;
        bytes.resize(size);
        if (size != 0)
            in.rdBytes(bytes.asArrayPtr(), size);
        // The first failing object ends the read. read() hands the database over only on eOk, so
        // the partly filled database is dropped.
        const OdResult answer = readObject(db, className, handle, bytes);
        if (answer != eOk)
            return answer;
    }
    // The seed must exceed every handle read, so handles issued later cannot collide with those in
    // the file.
    if (!stream->isEof() || handseed.value() <= previous)
        return eInvalidData;

    OdDbDatabaseImpl* impl = db->impl();
    // The standard objects are resolved only after all records are bound, since they may name any
    // object in the file.
    if (!resolveStandardObject(db, namedObjects, OdDbDictionary::desc(), impl->m_namedObjectsDictionaryId) ||
        !resolveStandardObject(db, regApps, OdDbRegAppTable::desc(), impl->m_regAppTableId))
        return eInvalidData;
    impl->m_handseed = handseed;
    // Binding and reading objects is not a user change; a freshly read database starts unmodified.
    impl->m_modified = false;
    return eOk;
}
} // namespace

OdResult OdDbNativeFile::write(const OdDbDatabase* database, OdStreamBuf* stream)
{
    if (!database || !stream)
        return eNullObjectPointer;
    OdStaticRxObject<OdDbBinaryFiler> out(stream, OdDb::kFileFiler, const_cast<OdDbDatabase*>(database));
    // Exceptions become result codes; the stream may already hold part of the output when one is
    // returned.
    try
    {
        writeObjects(database, out);
    }
    catch (const OdError& error)
    {
        // A stream that cannot take the bytes, or an object that cannot file itself.
        return error.code();
    }
    return eOk;
}

OdResult OdDbNativeFile::read(OdStreamBuf* stream, OdDbDatabasePtr& database)
{
    // The caller's pointer is dropped first, so every failure leaves it null.
    database.release();
    if (!stream)
        return eNullObjectPointer;
    // A fresh database is read into and assigned to the caller only when the whole read succeeds.
    OdDbDatabasePtr db = OdRxObjectImpl<OdDbDatabase>::createObject();
    try
    {
        const OdResult answer = readObjects(stream, db);
        if (answer == eOk)
            database = db;
        return answer;
    }
    catch (const OdError& error)
    {
        // The filer's answer to truncated or malformed bytes.
        return error.code();
    }
}
