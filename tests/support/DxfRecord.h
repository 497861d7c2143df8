// DXF filing in tests through the drawing file's own path: items written by the drawing file's
// filer, and read back the way the drawing file reader reads a record.
#pragma once

#include "dxf/OdDbDxfRecordFiler.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class OdDbObject;

namespace mctest
{
/// The DXF items of one record (after its 0 item) as the drawing file holds them.
class DxfRecord
{
public:
    /// Items given as DXF text, as another program writes them; their codes are read as they stand.
    explicit DxfRecord(std::string text) : m_text(std::move(text)) {}

    /// What write writes through the drawing file's filer over db. Items under codes a file cannot
    /// hold go out under legal codes; the record keeps the original codes and gives them back when
    /// it is read, as the file does through its extended data.
    static DxfRecord written(OdDbDatabase* db, const std::function<void(OdDbDxfFiler*)>& write);
    /// The fields of object (dxfOutFields), written as the drawing file writes them.
    static DxfRecord of(const OdDbObject* object, OdDbDatabase* db);

    const std::string& text() const { return m_text; }
    /// "code value" of every item of the text, as it stands.
    std::vector<std::string> items() const;

    /// Reads the record with read, through the drawing file's filer over db: the items up to the
    /// first item of group code 0 (where a next record starts), with their original codes. Answers
    /// what read answers; left, when given, gets the number of items read did not take. Malformed
    /// text throws what the file reader meets (OdDxfError).
    OdResult read(OdDbDatabase* db, const std::function<OdResult(OdDbDxfFiler*)>& read,
                  std::size_t* left = nullptr) const;
    /// Reads the record into object (dxfInFields).
    OdResult readInto(OdDbObject* object, OdDbDatabase* db, std::size_t* left = nullptr) const;

private:
    std::string m_text;
    OdDbDxfRecordFiler::MappedCodes m_mappedCodes;
};

/// The records of DXF text one after the other, split as the drawing file reader splits them:
/// each runs from its 0 item up to the next one.
class DxfRecordReader
{
public:
    /// text must outlive the reader.
    DxfRecordReader(std::string_view text, OdDbDatabase* db);

    /// Moves to the next record: false when no record is left. Items before the first 0 item are
    /// passed over.
    bool next();
    /// The value of the record's 0 item ("LINE") and its line.
    std::string_view name() const { return m_name; }
    OdUInt32 line() const { return m_line; }
    /// The drawing file's filer over the record's items, at the first of them.
    OdDbDxfRecordFiler& filer() { return m_filer; }

private:
    OdDxfTextReader m_text;
    std::vector<OdDxfItem> m_items;
    std::string_view m_name;
    OdUInt32 m_line = 0;
    OdStaticRxObject<OdDbDxfRecordFiler> m_filer;
};
} // namespace mctest
