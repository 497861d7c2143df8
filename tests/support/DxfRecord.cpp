// DXF filing in tests through the drawing file's filer and record splitting.
#include "DxfRecord.h"

#include "db/OdDbObject.h"

namespace mctest
{
DxfRecord DxfRecord::written(OdDbDatabase* db, const std::function<void(OdDbDxfFiler*)>& write)
{
    OdDxfTextWriter writer;
    // The filer writes into writer. beginRecord comes before write so that the fields land in a
    // fresh record.
    OdStaticRxObject<OdDbDxfRecordFiler> filer(writer, db);
    filer.beginRecord();
    write(&filer);
    DxfRecord record(writer.takeText());
    // The codes the filer had to remap are kept with the text, so that read can give the items
    // back under their original codes.
    record.m_mappedCodes = filer.mappedCodes();
    return record;
}

DxfRecord DxfRecord::of(const OdDbObject* object, OdDbDatabase* db)
{
    return written(db, [object](OdDbDxfFiler* filer) { object->dxfOutFields(filer); });
}

std::vector<std::string> DxfRecord::items() const
{
    std::vector<std::string> items;
    OdDxfTextReader reader(m_text);
    // Every item of the text is listed, even items past a later 0 item, unlike read.
    for (OdDxfItem item; reader.next(item);)
        items.push_back(std::to_string(item.code) + " " + std::string(item.value));
    return items;
}

OdResult DxfRecord::read(OdDbDatabase* db, const std::function<OdResult(OdDbDxfFiler*)>& read,
                         std::size_t* left) const
{
    OdDxfTextReader reader(m_text);
    std::vector<OdDxfItem> items;
    // Only the items up to the next 0 item are taken, the same way the file reader splits records.
    reader.readRecordItems(items);
    // The original codes are restored before the filer sees the items, so read meets the codes
    // that write used.
    OdDbDxfRecordFiler::restoreCodes(items.data(), items.size(), m_mappedCodes);
    OdStaticRxObject<OdDbDxfRecordFiler> filer(db);
    filer.setRecord(items.data(), items.size());
    const OdResult answer = read(&filer);
    if (left)
        *left = items.size() - filer.position();
    return answer;
}

OdResult DxfRecord::readInto(OdDbObject* object, OdDbDatabase* db, std::size_t* left) const
{
    return read(
        db, [object](OdDbDxfFiler* filer) { return object->dxfInFields(filer); }, left);
}

DxfRecordReader::DxfRecordReader(std::string_view text, OdDbDatabase* db) : m_text(text), m_filer(db) {}

bool DxfRecordReader::next()
{
    OdDxfItem start;
    // Items are skipped until one with group code 0 appears, which is the start of a record. If
    // the text runs out first, the answer is false.
    do
    {
        if (!m_text.next(start))
            return false;
    } while (start.code != 0);
    m_name = start.value;
    m_line = start.line;
    // m_items is refilled and the filer is pointed at its new data each time, so the filer never
    // keeps a pointer into the previous record's buffer.
    m_items.clear();
    m_text.readRecordItems(m_items);
    m_filer.setRecord(m_items.data(), m_items.size());
    return true;
}
} // namespace mctest
