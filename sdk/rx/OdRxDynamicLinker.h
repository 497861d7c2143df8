// The module loader: opens module libraries, checks their API version, starts and stops them.
#pragma once

#include "rx/OdRxModule.h"

#include <map>
#include <string>
#include <vector>

/// Loads and unloads modules (see OdRxModule). One loader serves the process (odrxDynamicLinker());
/// it is used on the application thread.
///
/// loadModule: dlopen(path) -> odrxGetAPIVersion (the major and minor version must be the SDK's,
/// OdRxApiVersion) -> odrxCreateModuleObject(handle) -> initApp. Loading a loaded library again
/// answers the same module and counts the load. unloadModule undoes one load; the last one calls
/// uninitApp, then deleteModule, then closes the library.
class OdRxDynamicLinker : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdRxDynamicLinker);

public:
    ~OdRxDynamicLinker() override;

    /// The started module of the library at path, or null with status (when given) eFileError
    /// (the library cannot be opened), eInvalidFileFormat (no entry functions, another API version,
    /// no module object) or the code of an OdError thrown by initApp; lastError() tells more. A
    /// module whose initApp failed is deleted but its library stays open (it may have registered
    /// classes).
    virtual OdRxModulePtr loadModule(const OdString& path, OdResult* status = nullptr);
    /// Undoes one load of the library at path (or of the module with that moduleName()); answers
    /// false when it is not loaded. An OdError thrown by uninitApp propagates and the module stays
    /// loaded.
    virtual bool unloadModule(const OdString& path);
    /// The loaded module of that library, or null.
    OdRxModulePtr getModule(const OdString& path) const;
    /// The library paths of the loaded modules, in the order they were loaded.
    std::vector<OdString> loadedModules() const;
    /// Why the last failed load failed.
    const OdString& lastError() const { return m_lastError; }

private:
    struct Loaded
    {
        OdString path;
        OdRxModuleHandle handle = nullptr;
        OdRxModule* module = nullptr;
        int loads = 0;
    };

    const Loaded* find(const OdString& path) const;
    OdRxModulePtr fail(OdResult code, const OdString& message, OdResult* status);

    std::vector<Loaded> m_loaded;
    OdString m_lastError;
};

using OdRxDynamicLinkerPtr = OdSmartPtr<OdRxDynamicLinker>;

/// The process's module loader.
OdRxDynamicLinkerPtr odrxDynamicLinker();
