// Typed reference-counting pointer to run-time objects.
#pragma once

#include "base/OdError.h"

#include <type_traits>
#include <utility>

class OdRxObject;
class OdRxClass;

/// Marks a pointer handed to a smart pointer that already carries the reference it takes over.
enum OdRxObjMod
{
    kOdRxObjAttach
};

namespace OdSmartPtrDetail
{
/// pObj->queryX(cls) (no reference added); defined with OdRxObject.
OdRxObject* queryX(const OdRxObject* pObj, const OdRxClass* cls);
void addRef(OdRxObject* pObj);
void release(OdRxObject* pObj);
} // namespace OdSmartPtrDetail

/// Holds one reference to an object of class T (or of a class derived from it).
/// Building one from an object of another class asks the object for T through queryX, which also
/// finds protocol extensions; when the object has no answer, OdError_NotThatKindOfClass is thrown.
template <class T> class OdSmartPtr
{
    template <class U> friend class OdSmartPtr;

public:
    OdSmartPtr() = default;
    OdSmartPtr(std::nullptr_t) {}
    OdSmartPtr(const T* pObj) : m_pObject(const_cast<T*>(pObj)) { addRefObject(); }
    /// Takes over the reference pObj already carries.
    OdSmartPtr(const T* pObj, OdRxObjMod) : m_pObject(const_cast<T*>(pObj)) {}
    OdSmartPtr(const OdSmartPtr& other) : m_pObject(other.m_pObject) { addRefObject(); }
    OdSmartPtr(OdSmartPtr&& other) noexcept : m_pObject(other.detach()) {}

    /// From a pointer to a class that derives from T: no check is needed.
    template <class U, std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>, int> = 0>
    OdSmartPtr(const OdSmartPtr<U>& other) : m_pObject(static_cast<T*>(other.get()))
    {
        addRefObject();
    }
    template <class U, std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>, int> = 0>
    OdSmartPtr(OdSmartPtr<U>&& other) noexcept : m_pObject(static_cast<T*>(other.detach()))
    {
    }
    template <class U, std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>, int> = 0>
    OdSmartPtr(const U* pObj) : m_pObject(static_cast<T*>(const_cast<U*>(pObj)))
    {
        addRefObject();
    }

    /// From any other run-time object: checked through queryX (so `OdDbEntityPtr p = objectPtr;`
    /// throws OdError_NotThatKindOfClass when the object is no entity; use T::cast to get null instead).
    template <class U, std::enable_if_t<!std::is_base_of_v<T, U>, int> = 0> OdSmartPtr(const OdSmartPtr<U>& other)
    {
        assignQueried(other.get());
    }
    template <class U, std::enable_if_t<!std::is_base_of_v<T, U> && std::is_base_of_v<OdRxObject, U>, int> = 0>
    OdSmartPtr(const U* pObj)
    {
        assignQueried(pObj);
    }
    /// Takes over the reference pObj carries, checked through queryX. The reference is given up even
    /// when the check throws.
    template <class U, std::enable_if_t<!std::is_base_of_v<T, U> && std::is_base_of_v<OdRxObject, U>, int> = 0>
    OdSmartPtr(const U* pObj, OdRxObjMod)
    {
        OdSmartPtr<U> owner(pObj, kOdRxObjAttach);
        assignQueried(pObj);
    }

    ~OdSmartPtr() { releaseObject(); }

    OdSmartPtr& operator=(const OdSmartPtr& other)
    {
        if (other.m_pObject != m_pObject)
            OdSmartPtr(other).swap(*this);
        return *this;
    }
    OdSmartPtr& operator=(OdSmartPtr&& other) noexcept
    {
        if (this != &other)
        {
            releaseObject();
            m_pObject = other.detach();
        }
        return *this;
    }
    OdSmartPtr& operator=(std::nullptr_t)
    {
        release();
        return *this;
    }
    template <class U> OdSmartPtr& operator=(const OdSmartPtr<U>& other)
    {
        OdSmartPtr(other).swap(*this);
        return *this;
    }
    OdSmartPtr& operator=(const T* pObj)
    {
        OdSmartPtr(pObj).swap(*this);
        return *this;
    }
    template <class U, std::enable_if_t<!std::is_same_v<T, U>, int> = 0> OdSmartPtr& operator=(const U* pObj)
    {
        OdSmartPtr(pObj).swap(*this);
        return *this;
    }

    /// Takes over the reference pObj already carries, releasing the current object.
    void attach(const T* pObj)
    {
        releaseObject();
        m_pObject = const_cast<T*>(pObj);
    }
    /// Gives up the object without releasing it; the caller owns the reference.
    T* detach()
    {
        T* pObj = m_pObject;
        m_pObject = nullptr;
        return pObj;
    }
    /// Releases the object and becomes null.
    void release()
    {
        releaseObject();
        m_pObject = nullptr;
    }
    void swap(OdSmartPtr& other) noexcept { std::swap(m_pObject, other.m_pObject); }

    T* get() const { return m_pObject; }
    T* operator->() const
    {
        if (!m_pObject)
            throw OdError(eNullObjectPointer);
        return m_pObject;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return m_pObject; }
    bool isNull() const { return m_pObject == nullptr; }
    explicit operator bool() const { return m_pObject != nullptr; }
    bool operator!() const { return m_pObject == nullptr; }

private:
    void addRefObject()
    {
        if (m_pObject)
            OdSmartPtrDetail::addRef(const_cast<std::remove_const_t<T>*>(m_pObject));
    }
    void releaseObject()
    {
        if (m_pObject)
            OdSmartPtrDetail::release(const_cast<std::remove_const_t<T>*>(m_pObject));
    }
    void assignQueried(const OdRxObject* pObj)
    {
        if (!pObj)
            return;
        OdRxObject* answer = OdSmartPtrDetail::queryX(pObj, T::desc());
        if (!answer)
            throw OdError_NotThatKindOfClass();
        m_pObject = static_cast<T*>(answer);
        addRefObject();
    }

    T* m_pObject = nullptr;
};

template <class T, class U> bool operator==(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b)
{
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <class T, class U> bool operator!=(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b)
{
    return !(a == b);
}
template <class T> bool operator==(const OdSmartPtr<T>& a, std::nullptr_t) { return a.isNull(); }
template <class T> bool operator!=(const OdSmartPtr<T>& a, std::nullptr_t) { return !a.isNull(); }
