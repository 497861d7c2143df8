// Proxy elements: building the filed form of an element, rebuilding an element from it, and filing it.
#include "database/FxCustBlockProxyElement.h"

#include "database/FxCustBlockElementFiler.h"
#include "database/FxCustBlockProxyElementImpl.h"
#include "database/FxDbCustBlockGraph.h"

#include "FxAssertReporter.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <algorithm>

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockProxyElement, CFxCustBlockElement)

namespace
{
// Byte blocks are read in pieces of this size, so that a count larger than the data runs into the end
// of the data instead of allocating for the count.
constexpr OdUInt32 kReadPieceSize = 64 * 1024;

/// Reads count bytes through rdBytes into data, piece by piece.
void readDwgBytes(OdDbDwgFiler* filer, OdUInt32 count, OdBinaryData& data)
{
    // A count of zero leaves data empty. The array grows only by the piece read next, e.g. 150000
    // bytes arrive in pieces of 65536, 65536 and 18928.
    data.clear();
    while (count > 0)
    {
        const OdUInt32 size = std::min(count, kReadPieceSize);
        const OdUInt32 offset = data.size();
        data.resize(offset + size);
        filer->rdBytes(data.asArrayPtr() + offset, size);
        count -= size;
    }
}

using IdReader = OdDbObjectId (OdDbDwgFiler::*)();
using IdWriter = void (OdDbDwgFiler::*)(const OdDbObjectId&);

// The ids are cleared first, also when the read then fails. A negative count is refused, and
// otherwise one id is read with the given member reader for each count.
OdResult readDwgIds(OdDbDwgFiler* filer, IdReader read, OdArray<OdDbObjectId>& ids)
{
    ids.clear();
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < count; ++i)
        ids.append((filer->*read)());
    return eOk;
}

// Writes the count and then each id with the given member writer, which is the form readDwgIds
// reads.
void writeDwgIds(OdDbDwgFiler* filer, IdWriter write, const OdArray<OdDbObjectId>& ids)
{
    filer->wrInt32(static_cast<OdInt32>(ids.size()));
    for (const OdDbObjectId& id : ids)
        (filer->*write)(id);
}

// Expects a group 90 with the count, then exactly that many items of groupCode. Any other group
// code stops with eBadDxfSequence and keeps the ids read so far.
OdResult readDxfIds(OdDbDxfFiler* filer, int groupCode, OdArray<OdDbObjectId>& ids)
{
    ids.clear();
    if (filer->nextItem() != 90)
        return eBadDxfSequence;
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < count; ++i)
    {
        if (filer->nextItem() != groupCode)
            return eBadDxfSequence;
        ids.append(filer->rdObjectId());
    }
    return eOk;
}

// The 90 count is written even for an empty list, because readDxfIds requires it.
void writeDxfIds(OdDbDxfFiler* filer, int groupCode, const OdArray<OdDbObjectId>& ids)
{
    filer->wrInt32(90, static_cast<OdInt32>(ids.size()));
    for (const OdDbObjectId& id : ids)
        filer->wrObjectId(groupCode, id);
}

/// Sets the element's base-fields-suppressed flag for the life of the guard.
class BlockHeaderGuard
{
public:
    // Saves the flag and sets it; the destructor puts the saved value back, also when filing
    // throws.
    explicit BlockHeaderGuard(CFxCustBlockElementImpl* impl) : m_impl(impl), m_previous(impl->m_bBlockHeader)
    {
        impl->m_bBlockHeader = true;
    }
    ~BlockHeaderGuard() { m_impl->m_bBlockHeader = m_previous; }
    BlockHeaderGuard(const BlockHeaderGuard&) = delete;
    BlockHeaderGuard& operator=(const BlockHeaderGuard&) = delete;

private:
    CFxCustBlockElementImpl* m_impl;
    bool m_previous;
};

// Only these base fields pass between an element and its proxy. The bytes are filed with the base
// fields suppressed, so the base fields travel only this way.
void copyBaseFields(const CFxCustBlockElementImpl* from, CFxCustBlockElementImpl* to)
{
    to->m_elementId = from->m_elementId;
    to->m_bVisible = from->m_bVisible;
    to->StoreName(from->m_name);
    to->m_inConnections = from->m_inConnections;
    to->m_outConnections = from->m_outConnections;
}
} // namespace

CFxCustBlockProxyElement::CFxCustBlockProxyElement() : CFxCustBlockElement(new CFxCustBlockProxyElementImpl) {}

CFxCustBlockProxyElementImpl* CFxCustBlockProxyElement::proxyImpl() const
{
    return static_cast<CFxCustBlockProxyElementImpl*>(GetImplBase(const_cast<CFxCustBlockProxyElement*>(this)));
}

CFxCustBlockProxyElementPtr CFxCustBlockProxyElement::CreateProxyFromElement(CFxCustBlockElementPtr element,
                                                                           const CFxDbCustBlockGraph* graph)
{
    // A null element gives a null proxy.
    if (element.isNull())
        return CFxCustBlockProxyElementPtr();
    // An element of an unknown class is its own filed form; wrapping it again would change its bytes.
    if (CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::cast(element))
        return proxy;

    CFxCustBlockProxyElementPtr proxy = OdRxObjectImpl<CFxCustBlockProxyElement>::createObject();
    CFxCustBlockProxyElementImpl* impl = proxy->proxyImpl();
    // The class name is what CreateElement later creates the element from; an element with no
    // class stores an empty name.
    const OdRxClass* elementClass = element->isA();
    impl->m_className = elementClass ? elementClass->name() : OdString();

    CFxCustBlockElementImpl* elementImpl = GetImplBase(element.get());
    BlockHeaderGuard suppressBaseFields(elementImpl);
    copyBaseFields(elementImpl, impl);

    // The element files its fields into memory through a filer that is handed the proxy's four id
    // lists and, when there is a graph, its database.
    OdMemoryStreamPtr stream = OdMemoryStream::createNew(2048);
    OdStaticRxObject<CFxCustBlockElementFiler> filer(stream.get(), impl->m_softOwnershipIds, impl->m_hardOwnershipIds,
                                                     impl->m_softPointerIds, impl->m_hardPointerIds,
                                                     graph ? graph->database() : nullptr);
    // An OdError part way through leaves a proxy holding the partial bytes instead of no proxy.
    try
    {
        element->dwgOutFields(&filer, graph);
    }
    catch (const OdError&)
    {
        // What the element wrote before it failed is kept: it is all there is of it.
    }
    impl->m_data = stream->toBinaryData();
    return proxy;
}

CFxCustBlockElementPtr CFxCustBlockProxyElement::CreateElement(CFxDbCustBlockGraph* graph) const
{
    const CFxCustBlockProxyElementImpl* impl = proxyImpl();
    // An unknown class name, or a name that creates a proxy, gives null.
    CFxCustBlockElementPtr element = CFxCustBlockElement::cast(odrxCreateObject(impl->m_className));
    // A proxy never stands for another proxy: this one keeps such data as it is.
    if (element.isNull() || !CFxCustBlockProxyElement::cast(element).isNull())
        return CFxCustBlockElementPtr();

    CFxCustBlockElementImpl* elementImpl = GetImplBase(element.get());
    OdResult result = eOk;
    {
        BlockHeaderGuard suppressBaseFields(elementImpl);
        // The filer works on copies of the id lists, so reading leaves the proxy's own lists as
        // they were for a later rebuild or save.
        OdArray<OdDbObjectId> softOwnershipIds = impl->m_softOwnershipIds;
        OdArray<OdDbObjectId> hardOwnershipIds = impl->m_hardOwnershipIds;
        OdArray<OdDbObjectId> softPointerIds = impl->m_softPointerIds;
        OdArray<OdDbObjectId> hardPointerIds = impl->m_hardPointerIds;
        OdFlatMemStreamPtr stream = OdFlatMemStream::createNew(impl->m_data);
        OdStaticRxObject<CFxCustBlockElementFiler> filer(stream.get(), softOwnershipIds, hardOwnershipIds,
                                                         softPointerIds, hardPointerIds,
                                                         graph ? graph->database() : nullptr);
        try
        {
            result = element->dwgInFields(&filer, graph);
        }
        catch (const OdError& error)
        {
            result = error.code();
        }
    }
    // A failed read, whether it is returned or thrown, drops the new element. The base fields are
    // copied only on success, after the guard has put the flag back.
    if (result != eOk)
        return CFxCustBlockElementPtr();
    copyBaseFields(impl, elementImpl);
    return element;
}

const OdString& CFxCustBlockProxyElement::GetOriginalClassName() const
{
    AssertReadEnabled();
    return proxyImpl()->m_className;
}

const OdBinaryData& CFxCustBlockProxyElement::GetData() const
{
    AssertReadEnabled();
    return proxyImpl()->m_data;
}

const OdArray<OdDbObjectId>& CFxCustBlockProxyElement::GetSoftOwnershipIds() const
{
    AssertReadEnabled();
    return proxyImpl()->m_softOwnershipIds;
}

const OdArray<OdDbObjectId>& CFxCustBlockProxyElement::GetHardOwnershipIds() const
{
    AssertReadEnabled();
    return proxyImpl()->m_hardOwnershipIds;
}

const OdArray<OdDbObjectId>& CFxCustBlockProxyElement::GetSoftPointerIds() const
{
    AssertReadEnabled();
    return proxyImpl()->m_softPointerIds;
}

const OdArray<OdDbObjectId>& CFxCustBlockProxyElement::GetHardPointerIds() const
{
    AssertReadEnabled();
    return proxyImpl()->m_hardPointerIds;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult CFxCustBlockProxyElement::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    // After the base fields come the class name, the byte count, the bytes, and then the four id
    // lists in the order dwgOutFields writes them. The first failing list stops the read.
    const OdResult baseResult = CFxCustBlockElement::dwgInFields(filer, graph);
    if (baseResult != eOk)
        return baseResult;
    CFxCustBlockProxyElementImpl* impl = proxyImpl();
    impl->m_className = filer->rdString();
    const OdInt32 size = filer->rdInt32();
    // A negative count is refused before any byte is read.
    if (size < 0)
        return eInvalidData;
    readDwgBytes(filer, static_cast<OdUInt32>(size), impl->m_data);
    OdResult result = readDwgIds(filer, &OdDbDwgFiler::rdSoftOwnershipId, impl->m_softOwnershipIds);
    if (result == eOk)
        result = readDwgIds(filer, &OdDbDwgFiler::rdHardOwnershipId, impl->m_hardOwnershipIds);
    if (result == eOk)
        result = readDwgIds(filer, &OdDbDwgFiler::rdSoftPointerId, impl->m_softPointerIds);
    if (result == eOk)
        result = readDwgIds(filer, &OdDbDwgFiler::rdHardPointerId, impl->m_hardPointerIds);
    return result;
}

// Writes in the order dwgInFields reads back.
void CFxCustBlockProxyElement::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dwgOutFields(filer, graph);
    const CFxCustBlockProxyElementImpl* impl = proxyImpl();
    filer->wrString(impl->m_className);
    filer->wrInt32(static_cast<OdInt32>(impl->m_data.size()));
    filer->wrBytes(impl->m_data.getPtr(), impl->m_data.size());
    writeDwgIds(filer, &OdDbDwgFiler::wrSoftOwnershipId, impl->m_softOwnershipIds);
    writeDwgIds(filer, &OdDbDwgFiler::wrHardOwnershipId, impl->m_hardOwnershipIds);
    writeDwgIds(filer, &OdDbDwgFiler::wrSoftPointerId, impl->m_softPointerIds);
    writeDwgIds(filer, &OdDbDwgFiler::wrHardPointerId, impl->m_hardPointerIds);
}

OdResult CFxCustBlockProxyElement::dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph)
{
    const OdResult baseResult = CFxCustBlockElement::dxfInFields(filer, graph);
    if (baseResult != eOk)
        return baseResult;
    CFxCustBlockProxyElementImpl* impl = proxyImpl();
    // Each field must arrive under its group code (100 for the class name, 90 for the size); any
    // other group code stops with eBadDxfSequence.
    if (filer->nextItem() != 100)
        return eBadDxfSequence;
    impl->m_className = filer->rdString();
    if (filer->nextItem() != 90)
        return eBadDxfSequence;
    const OdInt32 size = filer->rdInt32();
    impl->m_data.clear();
    // Chunks of group 310 are appended until the data reaches size bytes, so a size of zero or
    // less reads no chunk.
    while (static_cast<OdInt64>(impl->m_data.size()) < size)
    {
        if (filer->nextItem() != 310)
            return eBadDxfSequence;
        impl->m_data.append(filer->rdBinaryChunk());
    }
    const OdInt64 iCurrentDataSize = impl->m_data.size();
    const OdInt64 iDataSize = size;
    FX_ASSERT(iCurrentDataSize == iDataSize);

    // The four lists use groups 350, 360, 330 and 340 in this fixed order, the one dxfOutFields
    // writes.
    OdResult result = readDxfIds(filer, 350, impl->m_softOwnershipIds);
    if (result == eOk)
        result = readDxfIds(filer, 360, impl->m_hardOwnershipIds);
    if (result == eOk)
        result = readDxfIds(filer, 330, impl->m_softPointerIds);
    if (result == eOk)
        result = readDxfIds(filer, 340, impl->m_hardPointerIds);
    return result;
}

void CFxCustBlockProxyElement::dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dxfOutFields(filer, graph);
    const CFxCustBlockProxyElementImpl* impl = proxyImpl();
    filer->wrString(100, impl->m_className);
    filer->wrInt32(90, static_cast<OdInt32>(impl->m_data.size()));
    // Empty data writes no 310 chunk, which matches the read loop reading none for a zero count.
    if (!impl->m_data.isEmpty())
        filer->wrBinaryChunk(310, impl->m_data);
    writeDxfIds(filer, 350, impl->m_softOwnershipIds);
    writeDxfIds(filer, 360, impl->m_hardOwnershipIds);
    writeDxfIds(filer, 330, impl->m_softPointerIds);
    writeDxfIds(filer, 340, impl->m_hardPointerIds);
}
