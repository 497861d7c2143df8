// Run-time class descriptions, the class dictionary, creation by name and protocol extensions.
#pragma once

#include "rx/OdRxObject.h"

#include <map>
#include <vector>

/// Builds a new object of a class; registered with the class.
using OdPseudoConstructorType = OdRxObjectPtr (*)();

/// Proxy flags of database classes (how a reader without the class may treat its objects).
namespace OdDbProxyFlags
{
enum
{
    kEraseAllowed = 0x1,
    kCloningAllowed = 0x80,
    kDisableProxyWarning = 0x400,
};
} // namespace OdDbProxyFlags

/// Description of one registered run-time class.
class OdRxClass : public OdRxObject
{
public:
    OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constructor, int dwgVersion,
              int maintenanceVersion, int proxyFlags, const OdString& dxfName, const OdString& appName,
              AppNameChangeFuncPtr appNameChangeFunc, int customFlags);

    const OdString& name() const { return m_name; }
    OdRxClass* myParent() const { return m_parent; }
    /// Whether this class is other or derives from it.
    bool isDerivedFrom(const OdRxClass* other) const;
    /// A new object made by the pseudo-constructor, or null when the class has none.
    OdRxObjectPtr create() const;
    OdPseudoConstructorType constructor() const { return m_constructor; }
    void setConstructor(OdPseudoConstructorType constructor) { m_constructor = constructor; }

    const OdString& dxfName() const { return m_dxfName; }
    const OdString& appName() const { return m_appName; }
    AppNameChangeFuncPtr appNameCallbackPtr() const { return m_appNameChangeFunc; }
    /// DWG version of the class; the maintenance version goes to *maintenanceVersion when given.
    int getClassVersion(int* maintenanceVersion = nullptr) const;
    int proxyFlags() const { return m_proxyFlags; }
    int customFlags() const { return m_customFlags; }

    /// Registers ext as this class's extension for protocolClass; answers the previous one (or null).
    /// A null ext removes the extension. Throws OdError_NotThatKindOfClass when ext is not an
    /// instance of protocolClass (callers rely on the answer of queryX being of the class asked).
    OdRxObjectPtr addX(const OdRxClass* protocolClass, OdRxObject* ext);
    /// The extension registered on this very class for protocolClass, or null.
    OdRxObjectPtr getX(const OdRxClass* protocolClass) const;
    /// Removes and answers the extension registered on this class for protocolClass.
    OdRxObjectPtr delX(const OdRxClass* protocolClass);
    /// The extension for protocolClass on this class or the nearest parent that has one; no reference added.
    OdRxObject* queryExtension(const OdRxClass* protocolClass) const;
    /// The extension for protocolClass on this very class; no reference added.
    OdRxObject* ownExtension(const OdRxClass* protocolClass) const;

    static OdRxClass* desc();
    OdRxClass* isA() const override;

private:
    OdString m_name;
    OdRxClass* m_parent;
    OdPseudoConstructorType m_constructor;
    int m_dwgVersion;
    int m_maintenanceVersion;
    int m_proxyFlags;
    OdString m_dxfName;
    OdString m_appName;
    AppNameChangeFuncPtr m_appNameChangeFunc;
    int m_customFlags;
    std::vector<std::pair<const OdRxClass*, OdRxObjectPtr>> m_extensions;
};

/// Registers a class. Throws OdError(315) when a class of that name is registered already and
/// OdError(255) when the parent is given but not registered.
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constructor = nullptr,
                        int dwgVersion = 0, int maintenanceVersion = 0, int proxyFlags = 0,
                        const OdString& dxfName = OdString(), const OdString& appName = OdString(),
                        AppNameChangeFuncPtr appNameChangeFunc = nullptr, int customFlags = 0);
/// Removes a registered class and every extension registered for it as a protocol class. Throws
/// OdError(255) when it is not registered and OdError(eInvalidContext) while classes derived from it
/// are still registered (classes are removed child first).
void deleteOdRxClass(OdRxClass* cls);
/// The registered class of that name, or null.
OdRxClass* odrxGetClass(const OdString& name);
/// The registered class with that DXF name, or null.
OdRxClass* odrxGetClassByDxfName(const OdString& dxfName);
/// Every registered class in registration order.
std::vector<OdRxClass*> odrxRegisteredClasses();
/// A new object of the class registered under name, or null when none is or it has no constructor.
OdRxObjectPtr odrxCreateObject(const OdString& name);

/// The object made by cls's pseudo-constructor, checked to be a cls (used by ClassName::createObject).
/// Throws OdError(255) when cls is null (not registered) and OdError_NotThatKindOfClass when the
/// constructor makes an object of another class; answers null when cls has no constructor.
OdRxObjectPtr odrxCreateObjectOfKind(const OdRxClass* cls);

/// The step of queryX that belongs to one class of the hierarchy: self when protocolClass is
/// ownClass, else the extension registered on ownClass itself for protocolClass, else null (the
/// caller then asks its parent class). No reference is added.
OdRxObject* odrxQueryXOwnClass(const OdRxObject* self, const OdRxClass* ownClass, const OdRxClass* protocolClass);

/// Defines the members declared by OD_RX_DECLARE_MEMBERS. Constructor is an expression of type
/// OdPseudoConstructorType, or nullptr for a class that cannot be created.
#define OD_RX_DEFINE_MEMBERS_EX(ClassName, ParentName, Constructor, DwgVersion, MaintVersion, ProxyFlags,          \
                                DxfName, AppName, CustomFlags)                                                      \
    OdRxClass* ClassName::g_pDesc_ = nullptr;                                                                       \
    OdRxClass* ClassName::desc() { return g_pDesc_; }                                                               \
    OdSmartPtr<ClassName> ClassName::cast(const OdRxObject* pObj)                                                   \
    {                                                                                                               \
        if (!pObj || !g_pDesc_)                                                                                     \
            return OdSmartPtr<ClassName>();                                                                         \
        OdRxObject* answer = pObj->queryX(g_pDesc_);                                                                \
        return OdSmartPtr<ClassName>(static_cast<ClassName*>(answer));                                              \
    }                                                                                                               \
    OdSmartPtr<ClassName> ClassName::createObject()                                                                 \
    {                                                                                                               \
        return OdSmartPtr<ClassName>(static_cast<ClassName*>(odrxCreateObjectOfKind(g_pDesc_).detach()),            \
                                     kOdRxObjAttach);                                                               \
    }                                                                                                               \
    void ClassName::rxInit() { rxInit(nullptr); }                                                                   \
    void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc)                                                  \
    {                                                                                                               \
        OdRxClass* cls = newOdRxClass(L## #ClassName, ParentName::desc(), Constructor, DwgVersion, MaintVersion,    \
                                      ProxyFlags, DxfName, AppName, appNameChangeFunc, CustomFlags);                \
        g_pDesc_ = cls;                                                                                             \
    }                                                                                                               \
    void ClassName::rxUninit()                                                                                      \
    {                                                                                                               \
        if (!g_pDesc_)                                                                                              \
            throw OdError(eNotRegistered);                                                                          \
        deleteOdRxClass(g_pDesc_);                                                                                  \
        g_pDesc_ = nullptr;                                                                                         \
    }                                                                                                               \
    OdRxClass* ClassName::isA() const { return g_pDesc_; }                                                          \
    OdRxObject* ClassName::queryX(const OdRxClass* protocolClass) const                                             \
    {                                                                                                               \
        if (OdRxObject* answer = odrxQueryXOwnClass(this, g_pDesc_, protocolClass))                                  \
            return answer;                                                                                          \
        return ParentName::queryX(protocolClass);                                                                   \
    }

/// A creatable class built by OdRxObjectImpl<ClassName>.
#define OD_RX_CONS_DEFINE_MEMBERS(ClassName, ParentName)                                                            \
    OD_RX_DEFINE_MEMBERS_EX(ClassName, ParentName,                                                                  \
                            []() -> OdRxObjectPtr { return OdRxObjectImpl<ClassName>::createObject(); }, 0, 0, 0,   \
                            OdString(), OdString(), 0)

/// A class that is never created through its description (abstract or created by other means).
#define OD_RX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentName)                                                         \
    OD_RX_DEFINE_MEMBERS_EX(ClassName, ParentName, nullptr, 0, 0, 0, OdString(), OdString(), 0)
