// Kept DXF items: reading them from any DXF filer, writing them back, and binary filing.
#include "dxf/OdDxfRawItems.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdResBuf.h"

namespace
{
// Maps an id group code to the reference kind used in binary filing. dwgIn and dwgOut both go
// through it, so an id is read back with the same call it was written with. Codes outside 340-369
// and 480-481 fall to soft pointer; for example, 330 and 390 are soft pointers.
OdDb::ReferenceType referenceKind(int code)
{
    if (code >= 340 && code <= 349)
        return OdDb::kHardPointerRef;
    if (code >= 350 && code <= 359)
        return OdDb::kSoftOwnershipRef;
    if (code >= 360 && code <= 369)
        return OdDb::kHardOwnershipRef;
    if (code >= 480 && code <= 481)
        return OdDb::kHardPointerRef;
    return OdDb::kSoftPointerRef;
}
} // namespace

bool OdDxfRawItems::isIdCode(int code)
{
    return (code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481;
}

void OdDxfRawItems::readItem(OdDbDxfFiler* filer, int code, bool ids)
{
    // A value is tried as an object id only when ids is set and the code is an id code;
    // dxfIn(filer, false) keeps a 340 item as text.
    if (ids && isIdCode(code))
    {
        // When rdObjectId throws eInvalidData, nothing has been pushed yet, and the value is read
        // again below as text. Any other error goes on to the caller.
        try
        {
            m_items.push_back({code, OdString(), filer->rdObjectId()});
            return;
        }
        catch (const OdError& error)
        {
            // Not a handle: kept as the text it is.
            if (error.code() != eInvalidData)
                throw;
        }
    }
    // Text items carry a null id, so operator== compares them by text and dxfOut writes them as
    // text.
    m_items.push_back({code, filer->rdString(), OdDbObjectId()});
}

void OdDxfRawItems::dxfIn(OdDbDxfFiler* filer, bool ids)
{
    for (int code = filer->nextItem(); code != -1; code = filer->nextItem())
        readItem(filer, code, ids);
}

void OdDxfRawItems::dxfInUpToXData(OdDbDxfFiler* filer)
{
    for (int code = filer->nextItem(); code != -1; code = filer->nextItem())
    {
        // A 1001 item starts extended data. Pushing it back leaves that item for the caller's
        // extended-data reader instead of keeping it here.
        if (code == OdResBuf::kDxfRegAppName)
        {
            filer->pushBackItem();
            return;
        }
        readItem(filer, code, true);
    }
}

void OdDxfRawItems::dxfOut(OdDbDxfFiler* filer) const
{
    for (const OdDxfRawItem& item : m_items)
    {
        // An id-code item that has text was kept because its value was not a handle, so it goes
        // back out as that text.
        if (isIdCode(item.code) && item.text.isEmpty())
            filer->wrObjectId(item.code, item.id);
        else
            filer->wrString(item.code, item.text);
    }
}

void OdDxfRawItems::dwgIn(OdDbDwgFiler* filer)
{
    // A negative count is rejected before any item is read. Items are gathered locally, so m_items
    // keeps its old content if a read throws.
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        throw OdError(eInvalidData);
    std::vector<OdDxfRawItem> items;
    for (OdInt32 i = 0; i < count; ++i)
    {
        OdDxfRawItem item;
        item.code = filer->rdInt16();
        // The flag written by dwgOut tells an id from text. The id's code then picks the same
        // typed read call the writer used.
        if (filer->rdBool())
        {
            switch (referenceKind(item.code))
            {
            case OdDb::kHardPointerRef: item.id = filer->rdHardPointerId(); break;
            case OdDb::kSoftOwnershipRef: item.id = filer->rdSoftOwnershipId(); break;
            case OdDb::kHardOwnershipRef: item.id = filer->rdHardOwnershipId(); break;
            case OdDb::kSoftPointerRef: item.id = filer->rdSoftPointerId(); break;
            }
        }
        else
            item.text = filer->rdString();
        items.push_back(std::move(item));
    }
    m_items = std::move(items);
}

void OdDxfRawItems::dwgOut(OdDbDwgFiler* filer) const
{
    // The layout is the count, then for each item its code as 16 bits, the id flag, and either the
    // text or the id.
    filer->wrInt32(static_cast<OdInt32>(m_items.size()));
    for (const OdDxfRawItem& item : m_items)
    {
        filer->wrInt16(static_cast<OdInt16>(item.code));
        // This is the same id-or-text test as in dxfOut, so DXF and binary filing agree on each
        // item.
        const bool isId = isIdCode(item.code) && item.text.isEmpty();
        filer->wrBool(isId);
        if (!isId)
        {
            filer->wrString(item.text);
            continue;
        }
        switch (referenceKind(item.code))
        {
        case OdDb::kHardPointerRef: filer->wrHardPointerId(item.id); break;
        case OdDb::kSoftOwnershipRef: filer->wrSoftOwnershipId(item.id); break;
        case OdDb::kHardOwnershipRef: filer->wrHardOwnershipId(item.id); break;
        case OdDb::kSoftPointerRef: filer->wrSoftPointerId(item.id); break;
        }
    }
}

const OdDxfRawItem* OdDxfRawItems::find(int code) const
{
    // The search is linear, so only the first of several items with the same code can be found.
    for (const OdDxfRawItem& item : m_items)
        if (item.code == code)
            return &item;
    return nullptr;
}
