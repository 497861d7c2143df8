// The DXF filer over ASCII DXF text: writes an object's items, or reads them up to the next object.
#pragma once

#include "db/OdDbDxfFiler.h"
#include "io/OdDxfTextReader.h"
#include "io/OdDxfTextWriter.h"

/// A DXF filer for the items of objects in ASCII DXF text.
///
/// Writing: every wr* call appends one item (points three) to the writer.
///
/// Reading: the object's items run from the reader's position up to the next item with group code
/// 0 (the start of the next object), which the filer leaves unread for the caller, or the end of
/// the text. nextItem() answers -1 there and atEOF() turns true. To read the next object with the
/// same filer, consume its 0 item from the reader and call beginObject().
///
/// Conversion errors are OdDxfError (an OdError) naming the line: eInvalidData for a value that
/// is not of the kind asked, eEndOfFile for a read without a current item. Calls of the other
/// direction throw OdError(eInvalidContext).
class OdDbAsciiDxfFiler : public OdDbDxfFiler
{
public:
    explicit OdDbAsciiDxfFiler(OdDxfTextWriter& writer, OdDbDatabase* database = nullptr,
                               OdDb::FilerType type = OdDb::kFileFiler);
    explicit OdDbAsciiDxfFiler(OdDxfTextReader& reader, OdDbDatabase* database = nullptr,
                               OdDb::FilerType type = OdDb::kFileFiler);

    OdDb::FilerType filerType() const override { return m_filerType; }
    void setFilerType(OdDb::FilerType type) { m_filerType = type; }
    OdDbDatabase* database() const override { return m_database; }
    void setDatabase(OdDbDatabase* database) { m_database = database; }

    /// Reading: continues with the items after the reader's position (the next object's data).
    void beginObject();

    int nextItem() override;
    int currentCode() const override { return m_item.code; }
    void pushBackItem() override;
    bool atEOF() override;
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

    void wrString(int groupCode, const OdString& value) override;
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

protected:
    /// The id of the object with that handle: through the database, created on demand so that ids
    /// read before their object exists resolve too; the null id for the null handle.
    virtual OdDbObjectId resolveId(const OdDbHandle& handle);

private:
    OdDxfTextWriter& writer();
    OdDxfTextReader& reader();
    /// The current item's value; throws when there is none.
    std::string_view currentValue() const;
    template <class Int> Int readInteger(const char* kindName);
    [[noreturn]] void throwNotA(const char* kindName) const;

    OdDxfTextWriter* m_writer = nullptr;
    OdDxfTextReader* m_reader = nullptr;
    OdDbDatabase* m_database;
    OdDb::FilerType m_filerType;
    OdDxfItem m_item{-1, {}, 0};
    OdDxfTextReader::Position m_itemStart;
    bool m_hasItem = false;
    bool m_atEnd = false;
};
