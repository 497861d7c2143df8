// The class dictionary: registration, removal, lookup and creation by name.
#include "rx/OdRxClass.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace
{
// Builds the two bootstrap descriptions with no constructor, versions, flags or names beyond the
// class name; they cannot go through newOdRxClass, which requires a registered parent.
OdRxClass* makeClass(const OdString& name, OdRxClass* parent)
{
    return new OdStaticRxObject<OdRxClass>(name, parent, nullptr, 0, 0, 0, OdString(), OdString(), nullptr, 0);
}

// Registered classes by name and in registration order. The two classes every other class builds
// on are registered when the dictionary comes into being, whichever static initialiser asks first.
struct ClassDictionary
{
    // The root is made first because the description of OdRxClass itself names it as parent.
    ClassDictionary()
    {
        root = makeClass(L"OdRxObject", nullptr);
        classClass = makeClass(L"OdRxClass", root);
        add(root);
        add(classClass);
    }
    // emplace leaves an existing entry of the same name in place while inOrder still grows, so
    // callers check byName before adding, as newOdRxClass does.
    void add(OdRxClass* cls)
    {
        byName.emplace(cls->name(), cls);
        inOrder.push_back(cls);
    }

    // Recursive because the lock is taken again on the same thread: deleteOdRxClass holds it while
    // calling delX, which locks in addX.
    std::recursive_mutex mutex;
    std::unordered_map<OdString, OdRxClass*> byName;
    std::vector<OdRxClass*> inOrder;
    OdRxClass* root = nullptr;
    OdRxClass* classClass = nullptr;
};

// A function-local static is built on the first call from any thread and static initialiser, so
// desc() works before any other registration.
ClassDictionary& dictionary()
{
    static ClassDictionary instance;
    return instance;
}
} // namespace

OdRxClass* OdRxObject::desc()
{
    return dictionary().root;
}

OdRxClass* OdRxClass::desc()
{
    return dictionary().classClass;
}

OdRxClass* OdRxClass::isA() const
{
    return desc();
}

OdRxClass::OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constructor,
                     int dwgVersion, int maintenanceVersion, int proxyFlags, const OdString& dxfName,
                     const OdString& appName, AppNameChangeFuncPtr appNameChangeFunc, int customFlags)
    : m_name(name), m_parent(parent), m_constructor(constructor), m_dwgVersion(dwgVersion),
      m_maintenanceVersion(maintenanceVersion), m_proxyFlags(proxyFlags), m_dxfName(dxfName), m_appName(appName),
      m_appNameChangeFunc(appNameChangeFunc), m_customFlags(customFlags)
{
}

// Walks from this class up through its parents, so a class counts as derived from itself; a null
// other is never matched and gives false.
bool OdRxClass::isDerivedFrom(const OdRxClass* other) const
{
    for (const OdRxClass* cls = this; cls; cls = cls->m_parent)
        if (cls == other)
            return true;
    return false;
}

OdRxObjectPtr OdRxClass::create() const
{
    return m_constructor ? m_constructor() : OdRxObjectPtr();
}

int OdRxClass::getClassVersion(int* maintenanceVersion) const
{
    if (maintenanceVersion)
        *maintenanceVersion = m_maintenanceVersion;
    return m_dwgVersion;
}

// The kind check runs before locking and is skipped for a null ext. Registering for a protocol
// already present replaces the extension and answers the old one; a null ext erases it instead; a
// new protocol with a null ext changes nothing and answers null.
OdRxObjectPtr OdRxClass::addX(const OdRxClass* protocolClass, OdRxObject* ext)
{
    if (ext && !ext->isKindOf(protocolClass))
        throw OdError_NotThatKindOfClass();
    std::lock_guard<std::recursive_mutex> lock(dictionary().mutex);
    for (std::size_t i = 0; i < m_extensions.size(); ++i)
    {
        if (m_extensions[i].first == protocolClass)
        {
            OdRxObjectPtr previous = m_extensions[i].second;
            if (ext)
                m_extensions[i].second = ext;
            else
                m_extensions.erase(m_extensions.begin() + static_cast<std::ptrdiff_t>(i));
            return previous;
        }
    }
    if (ext)
        m_extensions.emplace_back(protocolClass, OdRxObjectPtr(ext));
    return OdRxObjectPtr();
}

// Looks only at this class, not its parents, and answers a counted pointer.
OdRxObjectPtr OdRxClass::getX(const OdRxClass* protocolClass) const
{
    std::lock_guard<std::recursive_mutex> lock(dictionary().mutex);
    for (const auto& entry : m_extensions)
        if (entry.first == protocolClass)
            return entry.second;
    return OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::delX(const OdRxClass* protocolClass)
{
    return addX(protocolClass, nullptr);
}

// The nearest class wins: an extension on this class hides one registered on a parent for the same
// protocol. The raw pointer stays valid only while the entry in m_extensions holds it.
OdRxObject* OdRxClass::queryExtension(const OdRxClass* protocolClass) const
{
    // One lock for the whole walk up the parents: a failed cast asks every class of the chain, and
    // a lock per class was most of its cost.
    std::lock_guard<std::recursive_mutex> lock(dictionary().mutex);
    for (const OdRxClass* cls = this; cls; cls = cls->m_parent)
        for (const auto& entry : cls->m_extensions)
            if (entry.first == protocolClass)
                return entry.second.get();
    return nullptr;
}

OdRxObject* OdRxClass::ownExtension(const OdRxClass* protocolClass) const
{
    std::lock_guard<std::recursive_mutex> lock(dictionary().mutex);
    for (const auto& entry : m_extensions)
        if (entry.first == protocolClass)
            return entry.second.get();
    return nullptr;
}

// Both the duplicate-name check and the parent check run under the dictionary lock, so two threads
// cannot register the same name; a null parent also throws eNotRegistered.
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constructor,
                        int dwgVersion, int maintenanceVersion, int proxyFlags, const OdString& dxfName,
                        const OdString& appName, AppNameChangeFuncPtr appNameChangeFunc, int customFlags)
{
    ClassDictionary& dict = dictionary();
    std::lock_guard<std::recursive_mutex> lock(dict.mutex);
    if (dict.byName.count(name))
        throw OdError(eAlreadyRegistered);
    // Every class hangs below a registered parent; only the root has none.
    if (!parent || std::find(dict.inOrder.begin(), dict.inOrder.end(), parent) == dict.inOrder.end())
        throw OdError(eNotRegistered);
    auto* cls = new OdStaticRxObject<OdRxClass>(name, parent, constructor, dwgVersion, maintenanceVersion,
                                                proxyFlags, dxfName, appName, appNameChangeFunc, customFlags);
    dict.add(cls);
    return cls;
}

// The root and the description of OdRxClass can never be removed, and an unregistered or null
// class throws before anything changes.
void deleteOdRxClass(OdRxClass* cls)
{
    ClassDictionary& dict = dictionary();
    std::lock_guard<std::recursive_mutex> lock(dict.mutex);
    auto it = std::find(dict.inOrder.begin(), dict.inOrder.end(), cls);
    if (!cls || it == dict.inOrder.end() || cls == dict.root || cls == dict.classClass)
        throw OdError(eNotRegistered);
    // A registered child would keep a dangling parent pointer.
    for (const OdRxClass* other : dict.inOrder)
        if (other->myParent() == cls)
            throw OdError(eInvalidContext);
    // Both indexes drop the class before its extensions are purged and it is deleted, so no lookup
    // can find a class being destroyed.
    dict.inOrder.erase(it);
    dict.byName.erase(cls->name());
    // A class registered later at the same address must not inherit extensions meant for this one.
    for (OdRxClass* other : dict.inOrder)
        other->delX(cls);
    delete cls;
}

OdRxClass* odrxGetClass(const OdString& name)
{
    ClassDictionary& dict = dictionary();
    std::lock_guard<std::recursive_mutex> lock(dict.mutex);
    auto it = dict.byName.find(name);
    return it == dict.byName.end() ? nullptr : it->second;
}

// Answers the first match in registration order; an empty dxfName never matches, so classes
// without a DXF name are not found by it.
OdRxClass* odrxGetClassByDxfName(const OdString& dxfName)
{
    ClassDictionary& dict = dictionary();
    std::lock_guard<std::recursive_mutex> lock(dict.mutex);
    for (OdRxClass* cls : dict.inOrder)
        if (!dxfName.isEmpty() && cls->dxfName() == dxfName)
            return cls;
    return nullptr;
}

// Answers a copy taken under the lock, so later registrations or removals do not change it.
std::vector<OdRxClass*> odrxRegisteredClasses()
{
    ClassDictionary& dict = dictionary();
    std::lock_guard<std::recursive_mutex> lock(dict.mutex);
    return dict.inOrder;
}

OdRxObjectPtr odrxCreateObject(const OdString& name)
{
    OdRxClass* cls = odrxGetClass(name);
    return cls ? cls->create() : OdRxObjectPtr();
}

// A null object from a class without a constructor is passed through unchecked; only a made object
// is checked to be a cls.
OdRxObjectPtr odrxCreateObjectOfKind(const OdRxClass* cls)
{
    if (!cls)
        throw OdError(eNotRegistered);
    OdRxObjectPtr obj = cls->create();
    if (obj && !obj->isKindOf(cls))
        throw OdError_NotThatKindOfClass();
    return obj;
}

// A null protocolClass or ownClass answers null, which stops no walk by itself; the calling queryX
// then asks the parent class.
OdRxObject* odrxQueryXOwnClass(const OdRxObject* self, const OdRxClass* ownClass, const OdRxClass* protocolClass)
{
    if (!protocolClass || !ownClass)
        return nullptr;
    if (protocolClass == ownClass)
        return const_cast<OdRxObject*>(self);
    return ownClass->ownExtension(protocolClass);
}
