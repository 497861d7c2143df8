// The DXF filer of the drawing file: objects read their fields from the items of one record and
// write theirs as text; values of application types travel under legal group codes.
#pragma once

#include "db/OdDbDxfFiler.h"
#include "io/OdDxfTextReader.h"
#include "io/OdDxfTextWriter.h"

#include <utility>
#include <vector>

/// A DXF filer for whole drawing files.
///
/// Reading: the file reader splits the text into records and hands the filer the items of one
/// object at a time (setRecord). nextItem() answers -1 after the last one; pushBackItem() steps back
/// one item; the reader can rewind to any item (setPosition). Values that do not convert throw
/// OdDxfError naming the line; reads without a current item throw OdDxfError(eEndOfFile).
///
/// Writing: items go to the text writer. Ids are written as the handles of their objects; an id
/// whose object is erased, gone or of another database is written as the null handle "0". Group
/// codes that a DXF file cannot hold (below 0 and above 1071, such as the application value types
/// 5001-5010) are written under the legal code of the value's kind (1 text, 40 real, 70 16-bit,
/// 90 32-bit, 160 64-bit, 280 8-bit, 290 boolean, 310 binary, 320 handle, 330 id); each such item is
/// listed with its position in the record (mappedCodes) so that the file writer can record the
/// original codes and the reader can give them back (restoreCodes).
class OdDbDxfRecordFiler : public OdDbDxfFiler
{
public:
    /// The codes written under another code: (item position in the record, original code).
    using MappedCodes = std::vector<std::pair<OdUInt32, int>>;

    /// A writing filer.
    OdDbDxfRecordFiler(OdDxfTextWriter& writer, OdDbDatabase* database);
    /// A reading filer; records are given with setRecord.
    explicit OdDbDxfRecordFiler(OdDbDatabase* database);

    OdDb::FilerType filerType() const override { return OdDb::kFileFiler; }
    OdDbDatabase* database() const override { return m_database; }

    // ---- reading --------------------------------------------------------------------------------

    /// The items of one object (they must outlive the reading); reading starts at the first.
    void setRecord(const OdDxfItem* items, std::size_t count);
    /// The index of the next item to read.
    std::size_t position() const { return m_next; }
    void setPosition(std::size_t position);
    /// The item last read by nextItem(), or null.
    const OdDxfItem* currentItem() const;
    /// The line of the current item (the line after the last item at the end); for messages.
    OdUInt32 currentLine() const;

    int nextItem() override;
    int currentCode() const override;
    void pushBackItem() override;
    bool atEOF() override { return m_next >= m_count; }
    bool atSubclassData(const OdString& subclassName) override;

    OdString rdString() override;
    bool rdBool() override;
    OdInt8 rdInt8() override;
    OdInt16 rdInt16() override;
    OdInt32 rdInt32() override;
    OdInt64 rdInt64() override;
    OdUInt8 rdUInt8() override;
    OdUInt16 rdUInt16() override;
    OdUInt32 rdUInt32() override;
    double rdDouble() override;
    OdDbHandle rdHandle() override;
    OdDbObjectId rdObjectId() override;
    OdBinaryData rdBinaryChunk() override;

    // ---- writing --------------------------------------------------------------------------------

    /// Starts counting item positions for a new record (after its 0 and handle items).
    void beginRecord();
    /// Items written since beginRecord() under another code than the one asked for.
    const MappedCodes& mappedCodes() const { return m_mappedCodes; }
    /// The handle written for id: its own, or the null handle (see the class notes).
    OdDbHandle handleToWrite(const OdDbObjectId& id) const;
    /// Whether a DXF file can hold items of code.
    static bool isLegalCode(int code) { return code >= 0 && code <= 1071; }
    /// Gives the items of a record (after its handle) the codes they were written for; positions
    /// at or past count are skipped.
    static void restoreCodes(OdDxfItem* items, std::size_t count, const MappedCodes& codes);

    void wrString(int groupCode, const OdString& value) override;
    /// Writes an item whose text is UTF-8 already.
    void wrText(int groupCode, std::string_view utf8);
    void wrBool(int groupCode, bool value) override;
    void wrInt8(int groupCode, OdInt8 value) override;
    void wrInt16(int groupCode, OdInt16 value) override;
    void wrInt32(int groupCode, OdInt32 value) override;
    void wrInt64(int groupCode, OdInt64 value) override;
    void wrUInt8(int groupCode, OdUInt8 value) override;
    void wrUInt16(int groupCode, OdUInt16 value) override;
    void wrUInt32(int groupCode, OdUInt32 value) override;
    void wrDouble(int groupCode, double value) override;
    void wrHandle(int groupCode, const OdDbHandle& value) override;
    void wrObjectId(int groupCode, const OdDbObjectId& id) override;
    void wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) override;
    using OdDbDxfFiler::wrBinaryChunk;

private:
    OdDxfTextWriter& writer();
    /// The current item; throws when there is none.
    const OdDxfItem& current() const;
    template <class Int> Int readInteger(const char* kindName);
    [[noreturn]] void throwNotA(const char* kindName) const;
    /// The code to write for an item asked under code with a value whose legal code is legalCode.
    int codeToWrite(int code, int legalCode);

    OdDxfTextWriter* m_writer = nullptr;
    OdDbDatabase* m_database;
    const OdDxfItem* m_items = nullptr;
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    bool m_hasCurrent = false;
    OdUInt32 m_written = 0;
    OdDbHandle m_lastHandle;
    OdDbObjectId m_lastId;
    MappedCodes m_mappedCodes;
};
