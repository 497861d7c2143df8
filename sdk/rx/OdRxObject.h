// Root of every run-time class: reference counting, class identity, protocol-extension lookup,
// cloning and comparison.
#pragma once

#include "base/OdError.h"
#include "base/OdString.h"
#include "base/OdTypes.h"

#include <atomic>
#include <utility>

class OdRxClass;
class OdRxObject;
template <class T> class OdSmartPtr;
using OdRxObjectPtr = OdSmartPtr<OdRxObject>;

namespace OdRx
{
/// Answer of OdRxObject::comparedTo.
enum Ordering
{
    kLessThan = -1,
    kEqual = 0,
    kGreaterThan = 1,
    kNotOrderable = 2
};
} // namespace OdRx

/// Signature of a class's application-name change callback.
using AppNameChangeFuncPtr = void (*)(const OdRxClass* classObj, OdString& newAppName, int saveVer);

/// Declares the run-time class members of ClassName (inside the class body).
#define OD_RX_DECLARE_MEMBERS(ClassName)                                                                     \
public:                                                                                                      \
    /** The registered class, or null while ClassName is not registered. */                                 \
    static OdRxClass* desc();                                                                                \
    /** pObj as ClassName when it is one, else null; never throws. */                                       \
    static OdSmartPtr<ClassName> cast(const OdRxObject* pObj);                                               \
    /** A new object made by the registered pseudo-constructor (null when the class has none). Throws */  \
    /** OdError(255) when unregistered, OdError_NotThatKindOfClass when it makes another kind. */            \
    static OdSmartPtr<ClassName> createObject();                                                             \
    static void rxInit();                                                                                    \
    static void rxInit(AppNameChangeFuncPtr appNameChangeFunc);                                              \
    static void rxUninit();                                                                                  \
    OdRxClass* isA() const override;                                                                         \
    OdRxObject* queryX(const OdRxClass* protocolClass) const override;                                       \
                                                                                                             \
private:                                                                                                     \
    static OdRxClass* g_pDesc_;                                                                              \
                                                                                                             \
public:

/// The root of all run-time classes. Objects are reference counted; the counting itself comes from
/// OdRxObjectImpl (heap objects) or OdStaticRxObject (objects that are never freed by counting).
class OdRxObject
{
public:
    OdRxObject() = default;
    OdRxObject(const OdRxObject&) = delete;
    OdRxObject& operator=(const OdRxObject&) = delete;
    virtual ~OdRxObject();

    /// The object that answers for protocolClass, or null; does not add a reference. Classes with
    /// OD_RX_DECLARE_MEMBERS ask, from their own class up to the root: is protocolClass this class
    /// (answer this object), is an extension for protocolClass registered on this class (answer it),
    /// else the parent's queryX. This base ends the walk: this object when its class derives from
    /// protocolClass, else the extension registered on the nearest class of its chain.
    virtual OdRxObject* queryX(const OdRxClass* protocolClass) const;
    /// As queryX, adding a reference; throws OdError_NotThatKindOfClass when there is no answer.
    virtual OdRxObjectPtr x(const OdRxClass* protocolClass) const;
    virtual OdRxClass* isA() const;
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual long numRefs() const;
    /// A new object of the same class with copyFrom(this).
    virtual OdRxObjectPtr clone() const;
    /// Copies the state of source; the base throws OdError(eNotImplemented).
    virtual void copyFrom(const OdRxObject* source);
    virtual OdRx::Ordering comparedTo(const OdRxObject* other) const;
    virtual bool isEqualTo(const OdRxObject* other) const;

    static OdRxClass* desc();
    static OdRxObjectPtr cast(const OdRxObject* pObj);

    /// Whether this object's class is protocolClass or derives from it.
    bool isKindOf(const OdRxClass* protocolClass) const;
};

/// Reference counting for heap objects of class T; deletes the object when the count reaches zero.
template <class T, class TInterface = T> class OdRxObjectImpl : public T
{
public:
    template <class... Args> explicit OdRxObjectImpl(Args&&... args) : T(std::forward<Args>(args)...) {}

    void addRef() override { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void release() override
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    long numRefs() const override { return m_refCount.load(std::memory_order_relaxed); }

    /// A new counted object, owned by the answered smart pointer.
    static OdSmartPtr<TInterface> createObject();

private:
    std::atomic<long> m_refCount{1};
};

/// An object that reference counting never frees (static or member objects): addRef and release
/// do nothing and numRefs answers 1. Its owner destroys it like any C++ object.
template <class T> class OdStaticRxObject : public T
{
public:
    using T::T;
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 1; }
};

#include "rx/OdSmartPtr.h"

template <class T, class TInterface> OdSmartPtr<TInterface> OdRxObjectImpl<T, TInterface>::createObject()
{
    return OdSmartPtr<TInterface>(static_cast<TInterface*>(new OdRxObjectImpl<T, TInterface>()), kOdRxObjAttach);
}
