// Default behaviour of run-time objects: class identity, extension lookup, cloning, comparison.
#include "rx/OdRxObject.h"

#include "rx/OdRxClass.h"

OdRxObject::~OdRxObject() = default;

OdRxObject* OdRxObject::queryX(const OdRxClass* protocolClass) const
{
    const OdRxClass* cls = isA();
    // A null protocol class or an unregistered class answers null rather than throwing.
    if (!protocolClass || !cls)
        return nullptr;
    // Classes that override isA without OD_RX_DECLARE_MEMBERS (OdRxClass itself) still answer for
    // their own class here.
    if (cls->isDerivedFrom(protocolClass))
        return const_cast<OdRxObject*>(this);
    // Otherwise the class looks for an extension; none gives null.
    return cls->queryExtension(protocolClass);
}

OdRxObjectPtr OdRxObject::x(const OdRxClass* protocolClass) const
{
    OdRxObject* answer = queryX(protocolClass);
    // Callers that can handle null should use queryX instead, since this throws.
    if (!answer)
        throw OdError_NotThatKindOfClass();
    return OdRxObjectPtr(answer);
}

OdRxClass* OdRxObject::isA() const
{
    return desc();
}

long OdRxObject::numRefs() const
{
    // The base keeps no count; OdRxObjectImpl and OdStaticRxObject give the real answer.
    return 1;
}

OdRxObjectPtr OdRxObject::clone() const
{
    const OdRxClass* cls = isA();
    // A class without a pseudo-constructor and an unregistered class both end in eNotImplemented.
    OdRxObjectPtr copy = cls ? cls->create() : OdRxObjectPtr();
    if (copy.isNull())
        throw OdError(eNotImplemented);
    copy->copyFrom(this);
    return copy;
}

void OdRxObject::copyFrom(const OdRxObject*)
{
    throw OdError(eNotImplemented);
}

OdRx::Ordering OdRxObject::comparedTo(const OdRxObject* other) const
{
    // Only the object itself compares equal; any other object, and null, is not orderable, so
    // isEqualTo means identity unless overridden.
    return other == this ? OdRx::kEqual : OdRx::kNotOrderable;
}

bool OdRxObject::isEqualTo(const OdRxObject* other) const
{
    return comparedTo(other) == OdRx::kEqual;
}

OdRxObjectPtr OdRxObject::cast(const OdRxObject* pObj)
{
    // Every object is an OdRxObject, so no check is made; the answer adds a reference.
    return OdRxObjectPtr(pObj);
}

bool OdRxObject::isKindOf(const OdRxClass* protocolClass) const
{
    const OdRxClass* cls = isA();
    return cls && protocolClass && cls->isDerivedFrom(protocolClass);
}

namespace OdSmartPtrDetail
{
OdRxObject* queryX(const OdRxObject* pObj, const OdRxClass* cls)
{
    // A null class answers null without asking the object.
    return cls ? pObj->queryX(cls) : nullptr;
}

void addRef(OdRxObject* pObj)
{
    pObj->addRef();
}

void release(OdRxObject* pObj)
{
    pObj->release();
}
} // namespace OdSmartPtrDetail
