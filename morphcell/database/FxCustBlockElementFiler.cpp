// Element filer: ids kept in per-kind arrays, everything else in the flat byte stream.
#include "database/FxCustBlockElementFiler.h"

#include "CFxString.h"

#include "base/OdError.h"

// Keeps the four arrays by reference, so ids appended while writing land in the caller's arrays.
// Read positions start at zero, one per reference kind, indexed by the kind's value.
CFxCustBlockElementFiler::CFxCustBlockElementFiler(OdStreamBuf* stream, OdArray<OdDbObjectId>& softOwnershipIds,
                                                   OdArray<OdDbObjectId>& hardOwnershipIds,
                                                   OdArray<OdDbObjectId>& softPointerIds,
                                                   OdArray<OdDbObjectId>& hardPointerIds, OdDbDatabase* database)
    : OdFlatFiler(stream, OdDb::kCopyFiler, database), m_softOwnershipIds(softOwnershipIds),
      m_hardOwnershipIds(hardOwnershipIds), m_softPointerIds(softPointerIds), m_hardPointerIds(hardPointerIds)
{
}

OdString CFxCustBlockElementFiler::rdString()
{
    // The text read by the flat filer passes through the same host string conversion that wrString
    // applies before writing.
    return CFxString(OdFlatFiler::rdString()).ToOdString();
}

void CFxCustBlockElementFiler::wrString(const OdString& value)
{
    OdFlatFiler::wrString(CFxString(value).ToOdString());
}

void CFxCustBlockElementFiler::wrId(const OdDbObjectId& id, OdDb::ReferenceType type)
{
    // No id bytes reach the stream. Each kind's array keeps its own write order, and a reader must
    // ask for ids of that kind in the same order.
    idsOfKind(type).append(id);
}

OdDbObjectId CFxCustBlockElementFiler::rdId(OdDb::ReferenceType type)
{
    const OdArray<OdDbObjectId>& ids = idsOfKind(type);
    // Taken by reference so the increment below persists. Kinds advance independently: writing
    // soft pointer A, hard owner B, then soft pointer C gives soft pointers [A, C] and hard owners
    // [B], and two soft-pointer reads return A then C.
    unsigned int& position = m_readPositions[type];
    if (position >= ids.size())
        throw OdError_InvalidIndex();
    return ids[position++];
}

OdArray<OdDbObjectId>& CFxCustBlockElementFiler::idsOfKind(OdDb::ReferenceType type)
{
    switch (type)
    {
    case OdDb::kSoftOwnershipRef:
        return m_softOwnershipIds;
    case OdDb::kHardOwnershipRef:
        return m_hardOwnershipIds;
    case OdDb::kSoftPointerRef:
        return m_softPointerIds;
    case OdDb::kHardPointerRef:
        // The hard pointer kind, and any other value, falls through to the hard pointer array.
        break;
    }
    return m_hardPointerIds;
}
