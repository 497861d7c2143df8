// The base of module objects on this platform: an atomic reference count that never deletes, and
// the handle of the library the module came from.
#pragma once

#include "rx/OdRxModule.h"

#include <atomic>
#include <dlfcn.h>
#include <link.h>

/// Derive a module class from OdRxLibraryModule<OdRxModule> (or from a class derived from
/// OdRxModule) and implement initApp and uninitApp. The module keeps the library handle it was
/// created with: sysData answers it, moduleName the path the library was loaded from. addRef and
/// release change an atomic count; release to zero does not delete: deleteModule does (the default
/// deletes the object; override it to clear pointers to the module first).
template <class T> class OdRxLibraryModule : public T
{
public:
    explicit OdRxLibraryModule(OdRxModuleHandle handle) : m_handle(handle) {}

    void addRef() override { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void release() override { m_refCount.fetch_sub(1, std::memory_order_acq_rel); }
    long numRefs() const override { return m_refCount.load(std::memory_order_relaxed); }

    void* sysData() override { return m_handle; }
    void deleteModule() override { delete this; }
    OdString moduleName() const override
    {
        struct link_map* map = nullptr;
        if (!m_handle || dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
            return OdString();
        return OdString(map->l_name);
    }

private:
    std::atomic<long> m_refCount{0};
    OdRxModuleHandle m_handle;
};
