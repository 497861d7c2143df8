// Xrecords: the data chain, its binary and DXF filing with ids through the filer's id calls.
#include "db/OdDbXrecord.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDxfResBufItems.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

#include <limits>
#include <vector>

// Registers OdDbXrecord under OdDbObject with the DXF name XRECORD. The factory creates the object
// with kOdRxObjAttach.
OD_RX_DEFINE_MEMBERS_EX(OdDbXrecord, OdDbObject,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbXrecord, kOdRxObjAttach); }, 0, 0, 0,
                        L"XRECORD", OdString(), 0)

namespace
{
// A null m_data means the chain is empty. References are translated by default, and the merge
// style starts at kDrcIgnore.
class OdDbXrecordImpl : public OdDbObjectImpl
{
public:
    OdResBufPtr m_data;
    bool m_xlateReferences = true;
    OdDb::DuplicateRecordCloning m_mergeStyle = OdDb::kDrcIgnore;
};

// The cast is valid because the constructor hands an OdDbXrecordImpl to the base class.
OdDbXrecordImpl* impl(const OdDbXrecord* xrecord)
{
    return static_cast<OdDbXrecordImpl*>(OdDbObjectAccess::impl(xrecord));
}

// A code must fit a signed 16-bit value, because the binary form files it as an Int16. It must
// also lie outside the extended-data range. For example, 340 is accepted, while 1071 and 32768 are
// refused.
bool storable(int restype)
{
    return restype >= std::numeric_limits<OdInt16>::min() && restype <= std::numeric_limits<OdInt16>::max() &&
           !(restype >= 1000 && restype <= 1071);
}

// Accepts any integer from kDrcNotApplicable to kDrcUnmangleName inclusive. Both readers check the
// style with it before casting.
bool validMergeStyle(int style)
{
    return style >= OdDb::kDrcNotApplicable && style <= OdDb::kDrcUnmangleName;
}

// 340-349 give a hard pointer, 350-359 a soft owner and 360-369 a hard owner. Every other code,
// for example 330 or 390, gives a soft pointer.
OdDb::ReferenceType referenceTypeOf(int restype)
{
    if (restype >= 340 && restype <= 349)
        return OdDb::kHardPointerRef;
    if (restype >= 350 && restype <= 359)
        return OdDb::kSoftOwnershipRef;
    if (restype >= 360 && restype <= 369)
        return OdDb::kHardOwnershipRef;
    return OdDb::kSoftPointerRef;
}

void writeId(OdDbDwgFiler* filer, int restype, const OdDbObjectId& id)
{
    switch (referenceTypeOf(restype))
    {
    case OdDb::kHardPointerRef: filer->wrHardPointerId(id); break;
    case OdDb::kSoftOwnershipRef: filer->wrSoftOwnershipId(id); break;
    case OdDb::kHardOwnershipRef: filer->wrHardOwnershipId(id); break;
    case OdDb::kSoftPointerRef: filer->wrSoftPointerId(id); break;
    }
}

// The soft-pointer case breaks out to the final return, so every path reads exactly one id.
OdDbObjectId readId(OdDbDwgFiler* filer, int restype)
{
    switch (referenceTypeOf(restype))
    {
    case OdDb::kHardPointerRef: return filer->rdHardPointerId();
    case OdDb::kSoftOwnershipRef: return filer->rdSoftOwnershipId();
    case OdDb::kHardOwnershipRef: return filer->rdHardOwnershipId();
    case OdDb::kSoftPointerRef: break;
    }
    return filer->rdSoftPointerId();
}

// The code is written as an Int16, then the value as the buffer's kind asks; kNone writes nothing
// after the code. The cast keeps the code intact because every path that fills the chain admits
// only storable codes.
void writeItem(OdDbDwgFiler* filer, const OdResBuf* rb)
{
    const int code = rb->restype();
    filer->wrInt16(static_cast<OdInt16>(code));
    switch (rb->kind())
    {
    case OdResBuf::Kind::kNone: break;
    case OdResBuf::Kind::kBool: filer->wrBool(rb->getBool()); break;
    case OdResBuf::Kind::kInt8: filer->wrInt8(rb->getInt8()); break;
    case OdResBuf::Kind::kInt16: filer->wrInt16(rb->getInt16()); break;
    case OdResBuf::Kind::kInt32: filer->wrInt32(rb->getInt32()); break;
    case OdResBuf::Kind::kInt64: filer->wrInt64(rb->getInt64()); break;
    case OdResBuf::Kind::kDouble: filer->wrDouble(rb->getDouble()); break;
    case OdResBuf::Kind::kString: filer->wrString(rb->getString()); break;
    case OdResBuf::Kind::kPoint3d: filer->wrPoint3d(rb->getPoint3d()); break;
    case OdResBuf::Kind::kObjectId: writeId(filer, code, rb->getObjectId()); break;
    case OdResBuf::Kind::kHandle: filer->wrDbHandle(rb->getHandle()); break;
    case OdResBuf::Kind::kBinaryChunk: filer->wrBinaryData(rb->getBinaryChunk()); break;
    }
}

// A code that fails storable answers null before any value is read. dwgInFields turns a null
// answer into eInvalidData.
OdResBufPtr readItem(OdDbDwgFiler* filer)
{
    const int code = filer->rdInt16();
    if (!storable(code))
        return OdResBufPtr();
    switch (OdResBuf::kindOf(code))
    {
    case OdResBuf::Kind::kNone: return OdResBuf::newRb(code);
    case OdResBuf::Kind::kBool: return OdResBuf::newRb(code, filer->rdBool());
    case OdResBuf::Kind::kInt8: return OdResBuf::newRb(code, filer->rdInt8());
    case OdResBuf::Kind::kInt16: return OdResBuf::newRb(code, filer->rdInt16());
    case OdResBuf::Kind::kInt32: return OdResBuf::newRb(code, filer->rdInt32());
    case OdResBuf::Kind::kInt64: return OdResBuf::newRb(code, filer->rdInt64());
    case OdResBuf::Kind::kDouble: return OdResBuf::newRb(code, filer->rdDouble());
    case OdResBuf::Kind::kString: return OdResBuf::newRb(code, filer->rdString());
    case OdResBuf::Kind::kPoint3d: return OdResBuf::newRb(code, filer->rdPoint3d());
    case OdResBuf::Kind::kObjectId: return OdResBuf::newRb(code, readId(filer, code));
    case OdResBuf::Kind::kHandle: return OdResBuf::newRb(code, filer->rdDbHandle());
    case OdResBuf::Kind::kBinaryChunk: return OdResBuf::newRb(code, filer->rdBinaryData());
    }
    return OdResBufPtr();
}

// Appends item at the end of the chain given by head and tail.
void append(OdResBufPtr& head, OdResBufPtr& tail, const OdResBufPtr& item)
{
    // Keeping the tail lets each append run without walking the chain. On an empty chain the item
    // becomes both head and tail.
    if (tail)
        tail = tail->setNext(item);
    else
        head = tail = item;
}
} // namespace

OdDbXrecord::OdDbXrecord() : OdDbObject(new OdDbXrecordImpl) {}

// The caller gets a copy, so editing it does not touch the stored chain. db is not used, and
// status is always set to eOk.
OdResBufPtr OdDbXrecord::rbChain(OdDbDatabase*, OdResult* status) const
{
    assertReadEnabled();
    if (status)
        *status = eOk;
    return OdResBuf::copyChain(impl(this)->m_data);
}

OdResult OdDbXrecord::setFromRbChain(const OdResBuf* chain, OdDbDatabase*)
{
    // Every item is checked before write access is asserted and before anything changes. For
    // example, a chain holding a 1000 item answers eInvalidInput and keeps the old data.
    for (const OdResBuf* rb = chain; rb; rb = rb->next().get())
        if (!storable(rb->restype()))
            return eInvalidInput;
    assertWriteEnabled();
    impl(this)->m_data = OdResBuf::copyChain(chain);
    return eOk;
}

bool OdDbXrecord::isXlateReferences() const
{
    assertReadEnabled();
    return impl(this)->m_xlateReferences;
}

void OdDbXrecord::setXlateReferences(bool translate)
{
    assertWriteEnabled();
    impl(this)->m_xlateReferences = translate;
}

OdDb::DuplicateRecordCloning OdDbXrecord::mergeStyle() const
{
    assertReadEnabled();
    return impl(this)->m_mergeStyle;
}

void OdDbXrecord::setMergeStyle(OdDb::DuplicateRecordCloning style)
{
    assertWriteEnabled();
    impl(this)->m_mergeStyle = style;
}

OdResult OdDbXrecord::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbObject::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbXrecordImpl* data = impl(this);
    // The old chain is dropped first. The new one is built in head and is assigned only at the
    // end, so any failure below leaves the data empty.
    data->m_data.release();
    // The order here is merge style UInt8, xlate Bool, Int32 count, then the items, the same order
    // dwgOutFields writes.
    const OdUInt8 style = filer->rdUInt8();
    if (!validMergeStyle(style))
        return eInvalidData;
    data->m_mergeStyle = static_cast<OdDb::DuplicateRecordCloning>(style);
    data->m_xlateReferences = filer->rdBool();
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    OdResBufPtr head, tail;
    for (OdInt32 i = 0; i < count; ++i)
    {
        OdResBufPtr item = readItem(filer);
        // A null item comes from a non-storable code. The partly built chain is discarded with
        // head.
        if (item.isNull())
            return eInvalidData;
        append(head, tail, item);
    }
    data->m_data = head;
    return eOk;
}

void OdDbXrecord::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const OdDbXrecordImpl* data = impl(this);
    filer->wrUInt8(static_cast<OdUInt8>(data->m_mergeStyle));
    filer->wrBool(data->m_xlateReferences);
    // One walk of the chain: every step through next() costs a reference count.
    std::vector<const OdResBuf*> items;
    for (const OdResBuf* rb = data->m_data.get(); rb; rb = rb->next().get())
        items.push_back(rb);
    // The count has to come before the items because dwgInFields needs it to know how many items
    // to read.
    filer->wrInt32(static_cast<OdInt32>(items.size()));
    for (const OdResBuf* rb : items)
        writeItem(filer, rb);
}

OdResult OdDbXrecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbObject::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    if (!filer->atSubclassData(L"AcDbXrecord"))
        return eBadDxfSequence;
    OdDbXrecordImpl* data = impl(this);
    // These are the defaults for when the optional 280 item is absent. The xlate flag is neither
    // read nor written in DXF, so it keeps its current value.
    data->m_data.release();
    data->m_mergeStyle = OdDb::kDrcIgnore;
    OdResBufPtr head, tail;
    int code = filer->nextItem();
    // 280 is taken as the merge style only when it is the first item after the subclass marker. A
    // later 280 is kept as an ordinary chain item.
    if (code == 280)
    {
        const OdInt16 style = filer->rdInt16();
        if (!validMergeStyle(style))
            return eInvalidData;
        data->m_mergeStyle = static_cast<OdDb::DuplicateRecordCloning>(style);
        code = filer->nextItem();
    }
    // The loop ends at -1, which nextItem answers when there are no more items.
    for (; code != -1; code = filer->nextItem())
    {
        // The extended data that may follow belongs to the object, not to the Xrecord's chain.
        if (code == OdResBuf::kDxfRegAppName)
        {
            // The 1001 item is pushed back so that the object's extended-data reading sees it.
            filer->pushBackItem();
            break;
        }
        // A chain this class cannot hold: the reader keeps the record as it was read.
        if (!storable(code))
            return eInvalidData;
        append(head, tail, OdDxfResBufItems::read(filer, code));
    }
    data->m_data = head;
    return eOk;
}

void OdDbXrecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    const OdDbXrecordImpl* data = impl(this);
    filer->wrSubclassMarker(L"AcDbXrecord");
    // The merge style is always written first, which is the one place dxfInFields looks for it.
    filer->wrInt16(280, static_cast<OdInt16>(data->m_mergeStyle));
    for (const OdResBuf* rb = data->m_data.get(); rb; rb = rb->next().get())
        OdDxfResBufItems::write(filer, rb);
}
