// The drawing file's DXF filer: reading items of one record, writing items as text.
#include "dxf/OdDbDxfRecordFiler.h"

#include "base/OdNumberText.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbFilerIds.h"
#include "io/OdDxfError.h"
#include "io/OdDxfTextValue.h"

#include <algorithm>

// The writing filer. The reading filer below has no text writer, so every wr call on it throws
// eInvalidContext.
OdDbDxfRecordFiler::OdDbDxfRecordFiler(OdDxfTextWriter& writer, OdDbDatabase* database)
    : m_writer(&writer), m_database(database)
{
}

OdDbDxfRecordFiler::OdDbDxfRecordFiler(OdDbDatabase* database) : m_database(database) {}

// ---- reading ------------------------------------------------------------------------------------

void OdDbDxfRecordFiler::setRecord(const OdDxfItem* items, std::size_t count)
{
    // Reading state: m_next is the index of the next item to read, and when m_hasCurrent is set
    // the current item is the one just before it. A null items pointer gives an empty record
    // whatever count says.
    m_items = items;
    m_count = items ? count : 0;
    m_next = 0;
    m_hasCurrent = false;
}

void OdDbDxfRecordFiler::setPosition(std::size_t position)
{
    // Positions past the end are clamped to the end, and no item is current afterwards.
    m_next = std::min(position, m_count);
    m_hasCurrent = false;
}

const OdDxfItem* OdDbDxfRecordFiler::currentItem() const
{
    return m_hasCurrent ? &m_items[m_next - 1] : nullptr;
}

OdUInt32 OdDbDxfRecordFiler::currentLine() const
{
    if (m_hasCurrent)
        return m_items[m_next - 1].line;
    if (m_next < m_count)
        return m_items[m_next].line;
    return m_count ? m_items[m_count - 1].line + 2 : 0;
}

int OdDbDxfRecordFiler::nextItem()
{
    // Answers -1 once the items are used up, and clears the current item.
    if (m_next >= m_count)
    {
        m_hasCurrent = false;
        return -1;
    }
    m_hasCurrent = true;
    return m_items[m_next++].code;
}

int OdDbDxfRecordFiler::currentCode() const
{
    return m_hasCurrent ? m_items[m_next - 1].code : -1;
}

// Undoes only the last nextItem; a second call in a row does nothing, since no item is current by
// then.
void OdDbDxfRecordFiler::pushBackItem()
{
    if (m_hasCurrent)
    {
        --m_next;
        m_hasCurrent = false;
    }
}

// Consumes the item only when it is a 100 marker with that name, which then becomes current.
// Otherwise nothing moves.
bool OdDbDxfRecordFiler::atSubclassData(const OdString& subclassName)
{
    if (m_next >= m_count)
        return false;
    const OdDxfItem& item = m_items[m_next];
    if (item.code != 100 || !OdDxfTextValue::equals(item.value, subclassName))
        return false;
    ++m_next;
    m_hasCurrent = true;
    return true;
}

const OdDxfItem& OdDbDxfRecordFiler::current() const
{
    // Thrown when a read comes before any nextItem or after the items have run out.
    if (!m_hasCurrent)
        throw OdDxfError(eEndOfFile, currentLine(), "no item to read: the object's data has ended");
    return m_items[m_next - 1];
}

void OdDbDxfRecordFiler::throwNotA(const char* kindName) const
{
    const OdDxfItem& item = current();
    throw OdDxfError(eInvalidData, item.line + 1,
                     "value '" + OdDxfError::shown(item.value) + "' of group code " +
                         OdNumberText::intToText(item.code) + " is not " + kindName);
}

template <class Int> Int OdDbDxfRecordFiler::readInteger(const char* kindName)
{
    Int value{};
    if (!OdNumberText::parseInt(current().value, value))
        throwNotA(kindName);
    return value;
}

OdString OdDbDxfRecordFiler::rdString()
{
    return OdDxfTextValue::toString(current().value);
}

// Read as a 16-bit integer; any nonzero value is true.
bool OdDbDxfRecordFiler::rdBool() { return readInteger<OdInt16>("a boolean") != 0; }
OdInt8 OdDbDxfRecordFiler::rdInt8() { return readInteger<OdInt8>("an 8-bit integer"); }
OdInt16 OdDbDxfRecordFiler::rdInt16() { return readInteger<OdInt16>("a 16-bit integer"); }
OdInt32 OdDbDxfRecordFiler::rdInt32() { return readInteger<OdInt32>("a 32-bit integer"); }
OdInt64 OdDbDxfRecordFiler::rdInt64() { return readInteger<OdInt64>("a 64-bit integer"); }
OdUInt8 OdDbDxfRecordFiler::rdUInt8() { return readInteger<OdUInt8>("an unsigned 8-bit integer"); }
OdUInt16 OdDbDxfRecordFiler::rdUInt16() { return readInteger<OdUInt16>("an unsigned 16-bit integer"); }
OdUInt32 OdDbDxfRecordFiler::rdUInt32() { return readInteger<OdUInt32>("an unsigned 32-bit integer"); }

double OdDbDxfRecordFiler::rdDouble()
{
    double value = 0.0;
    if (!OdNumberText::parseDouble(current().value, value))
        throwNotA("a real number");
    return value;
}

OdDbHandle OdDbDxfRecordFiler::rdHandle()
{
    OdUInt64 value = 0;
    if (!OdNumberText::parseHex(current().value, value))
        throwNotA("a handle");
    return OdDbHandle(value);
}

OdDbObjectId OdDbDxfRecordFiler::rdObjectId()
{
    // Entities of one block name the same owner one after the other: the last answer is kept.
    const OdDbHandle handle = rdHandle();
    // A null cached id is resolved again, so a handle that failed to resolve is retried on every
    // read.
    if (handle != m_lastHandle || m_lastId.isNull())
    {
        m_lastId = OdDbFilerIds::resolve(m_database, handle);
        m_lastHandle = handle;
    }
    return m_lastId;
}

OdBinaryData OdDbDxfRecordFiler::rdBinaryChunk()
{
    OdBinaryData data;
    if (!OdNumberText::parseHexBytes(current().value, data))
        throwNotA("binary data (pairs of hex digits)");
    return data;
}

void OdDbDxfRecordFiler::restoreCodes(OdDxfItem* items, std::size_t count, const MappedCodes& codes)
{
    // Positions past count are ignored.
    for (const auto& [position, code] : codes)
        if (position < count)
            items[position].code = code;
}

// ---- writing ------------------------------------------------------------------------------------

OdDxfTextWriter& OdDbDxfRecordFiler::writer()
{
    if (!m_writer)
        throw OdError(eInvalidContext);
    return *m_writer;
}

void OdDbDxfRecordFiler::beginRecord()
{
    // Called after a record's name and handle: positions count from zero again and earlier
    // mappings are dropped.
    m_written = 0;
    m_mappedCodes.clear();
}

int OdDbDxfRecordFiler::codeToWrite(int code, int legalCode)
{
    // Every item written counts one position, legal or not. An illegal code is written under
    // legalCode and its original is kept with the position. For example, a record whose third item
    // has an illegal integer code writes it under 90 and maps position 2 to the original.
    const OdUInt32 position = m_written++;
    if (isLegalCode(code))
        return code;
    m_mappedCodes.emplace_back(position, code);
    return legalCode;
}

OdDbHandle OdDbDxfRecordFiler::handleToWrite(const OdDbObjectId& id) const
{
    // Ids of missing, erased or removed objects, or of another database, are written as a null
    // handle.
    const OdDbStub* stub = id.stub();
    if (!stub || !stub->object || (stub->flags & (OdDbStub::kErased | OdDbStub::kRemoved)) != 0 ||
        stub->database != m_database)
        return OdDbHandle();
    return stub->handle;
}

// The text writer is asked for before the item is counted, so that a reading filer refuses
// writes without counting them.
void OdDbDxfRecordFiler::wrString(int groupCode, const OdString& value)
{
    writer().writeString(codeToWrite(groupCode, 1), value);
}

void OdDbDxfRecordFiler::wrText(int groupCode, std::string_view utf8)
{
    writer().writeString(codeToWrite(groupCode, 1), utf8);
}

void OdDbDxfRecordFiler::wrBool(int groupCode, bool value)
{
    writer().writeBool(codeToWrite(groupCode, 290), value);
}

void OdDbDxfRecordFiler::wrInt8(int groupCode, OdInt8 value)
{
    writer().writeInt(codeToWrite(groupCode, 280), value);
}

void OdDbDxfRecordFiler::wrInt16(int groupCode, OdInt16 value)
{
    writer().writeInt(codeToWrite(groupCode, 70), value);
}

void OdDbDxfRecordFiler::wrInt32(int groupCode, OdInt32 value)
{
    writer().writeInt(codeToWrite(groupCode, 90), value);
}

void OdDbDxfRecordFiler::wrInt64(int groupCode, OdInt64 value)
{
    writer().writeInt(codeToWrite(groupCode, 160), value);
}

void OdDbDxfRecordFiler::wrUInt8(int groupCode, OdUInt8 value)
{
    writer().writeUInt(codeToWrite(groupCode, 280), value);
}

void OdDbDxfRecordFiler::wrUInt16(int groupCode, OdUInt16 value)
{
    writer().writeUInt(codeToWrite(groupCode, 70), value);
}

void OdDbDxfRecordFiler::wrUInt32(int groupCode, OdUInt32 value)
{
    writer().writeUInt(codeToWrite(groupCode, 90), value);
}

void OdDbDxfRecordFiler::wrDouble(int groupCode, double value)
{
    writer().writeDouble(codeToWrite(groupCode, 40), value);
}

void OdDbDxfRecordFiler::wrHandle(int groupCode, const OdDbHandle& value)
{
    writer().writeHex(codeToWrite(groupCode, 320), value);
}

void OdDbDxfRecordFiler::wrObjectId(int groupCode, const OdDbObjectId& id)
{
    writer().writeHex(codeToWrite(groupCode, 330), handleToWrite(id));
}

void OdDbDxfRecordFiler::wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count)
{
    OdDxfTextWriter& out = writer();
    // Every chunk is an item of its own.
    for (OdUInt32 done = 0; done < count;)
    {
        const OdUInt32 part =
            static_cast<OdUInt32>(std::min<std::size_t>(OdDxfTextWriter::kBinaryChunkBytes, count - done));
        out.writeBinary(codeToWrite(groupCode, 310), data + done, part);
        done += part;
    }
}
