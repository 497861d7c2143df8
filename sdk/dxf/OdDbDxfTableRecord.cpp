// Kept symbol table records: name, flags, subclass marker and items.
#include "dxf/OdDbDxfTableRecord.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdResBuf.h"
#include "db/OdDbObjectAccess.h"
#include "dxf/OdDbDxfTableRecordImpl.h"
#include "rx/OdRxClass.h"

// Holds a symbol table record's subclass marker, group 70 flags and remaining raw items in an
// OdDbDxfTableRecordImpl, while the record name lives in the base implementation's m_name. Binary
// filing follows the base record fields with subclass, flags and items in a fixed order. DXF
// reading takes an optional 100 marker, then scans groups until the end or an application name
// group. It keeps the first 2 as name, the first 70 as flags and everything else as items in
// order. Writing emits marker, name, flags, then items, so a name or flags group found mid-record
// moves to the front.
OD_RX_DEFINE_MEMBERS_EX(OdDbDxfTableRecord, OdDbSymbolTableRecord,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbDxfTableRecord, kOdRxObjAttach); }, 0,
                        0, 0, OdString(), OdString(), 0)

namespace
{
OdDbDxfTableRecordImpl* impl(const OdDbDxfTableRecord* record)
{
    return static_cast<OdDbDxfTableRecordImpl*>(OdDbObjectAccess::impl(record));
}
} // namespace

OdDbDxfTableRecord::OdDbDxfTableRecord() : OdDbSymbolTableRecord(new OdDbDxfTableRecordImpl) {}

OdString OdDbDxfTableRecord::subclassName() const
{
    assertReadEnabled();
    return impl(this)->m_subclass;
}

void OdDbDxfTableRecord::setSubclassName(const OdString& name)
{
    assertWriteEnabled();
    impl(this)->m_subclass = name;
}

OdInt16 OdDbDxfTableRecord::flags() const
{
    assertReadEnabled();
    return impl(this)->m_flags;
}

void OdDbDxfTableRecord::setFlags(OdInt16 flags)
{
    assertWriteEnabled();
    impl(this)->m_flags = flags;
}

const OdDxfRawItems& OdDbDxfTableRecord::items() const
{
    assertReadEnabled();
    return impl(this)->m_items;
}

void OdDbDxfTableRecord::setItems(const OdDxfRawItems& items)
{
    assertWriteEnabled();
    impl(this)->m_items = items;
}

OdResult OdDbDxfTableRecord::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbSymbolTableRecord::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfTableRecordImpl* data = impl(this);
    data->m_subclass = filer->rdString();
    data->m_flags = filer->rdInt16();
    data->m_items.dwgIn(filer);
    return eOk;
}

void OdDbDxfTableRecord::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbSymbolTableRecord::dwgOutFields(filer);
    const OdDbDxfTableRecordImpl* data = impl(this);
    filer->wrString(data->m_subclass);
    filer->wrInt16(data->m_flags);
    data->m_items.dwgOut(filer);
}

OdResult OdDbDxfTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbSymbolTableRecord::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfTableRecordImpl* data = impl(this);
    // Every field is reset before reading, so a record read twice holds only what the second read
    // found.
    data->m_subclass = OdString();
    data->m_flags = 0;
    data->m_items.clear();
    OdString name;
    bool named = false, flagged = false;
    // Only a 100 directly after the base fields counts as the subclass marker; any other group is
    // pushed back for the loop to handle.
    if (filer->nextItem() == 100)
        data->m_subclass = filer->rdString();
    else
        filer->pushBackItem();
    for (int code = filer->nextItem(); code != -1; code = filer->nextItem())
    {
        // The application name group starts extended data, so it is pushed back for the caller to
        // read and the loop stops.
        if (code == OdResBuf::kDxfRegAppName)
        {
            filer->pushBackItem();
            break;
        }
        // Only the first 2 and the first 70 are taken; repeats fall to the last branch and stay as
        // items. For example, groups 2 A, 70 1, 2 B give name A, flags 1 and the item 2 B.
        if (code == 2 && !named)
        {
            name = filer->rdString();
            named = true;
        }
        else if (code == 70 && !flagged)
        {
            data->m_flags = filer->rdInt16();
            flagged = true;
        }
        else
            data->m_items.dxfInItem(filer, code);
    }
    // A missing or empty name fails with eBadDxfSequence after subclass, flags and items were
    // already filled, and the name is left unset.
    if (!named || name.isEmpty())
        return eBadDxfSequence;
    impl(this)->m_name = name;
    return eOk;
}

void OdDbDxfTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    const OdDbDxfTableRecordImpl* data = impl(this);
    // An empty marker is left out rather than written as an empty 100 group.
    if (!data->m_subclass.isEmpty())
        filer->wrSubclassMarker(data->m_subclass);
    filer->wrString(2, data->m_name);
    filer->wrInt16(70, data->m_flags);
    data->m_items.dxfOut(filer);
}
