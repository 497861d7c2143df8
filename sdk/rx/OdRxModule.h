// Modules: shared libraries that extend the SDK, their entry functions and the API version.
#pragma once

#include "rx/OdRxObject.h"

/// The operating system's handle of a loaded module library (the handle dlopen answered).
using OdRxModuleHandle = void*;

class OdRxModule;

/// The API version the SDK answers and expects of modules: modules built for another major or
/// minor version are refused by the loader.
namespace OdRxApiVersion
{
constexpr int kMajor = 24;
constexpr int kMinor = 7;
constexpr int kMajorBuild = 0;
constexpr int kMinorBuild = 41828;
} // namespace OdRxApiVersion

extern "C" {
/// Entry function "odrxCreateModuleObject" (C linkage) of a module library: answers the module
/// object. The loader passes the library handle by reference; by convention the first call makes
/// the module object, which takes the handle over and sets the caller's variable to null; later
/// calls answer the same object and leave the argument alone.
typedef OdRxModule* (*OdRxCreateModuleObjectFunc)(OdRxModuleHandle& handle);
/// Entry function "odrxGetAPIVersion" (C linkage): the SDK version the module is built for, as
/// major version, minor version, major build and minor build.
typedef void (*OdRxGetAPIVersionFunc)(int& major, int& minor, int& majorBuild, int& minorBuild);
}

/// Exports an entry function of a module library: `OD_RX_MODULE_ENTRY OdRxModule* odrxCreateModuleObject(...)`.
#define OD_RX_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

/// A module: the object a module library hands to the loader (odrxDynamicLinker()). The loader
/// calls initApp after loading and, on unload, uninitApp and then deleteModule. Reference counting
/// never deletes a module (see OdRxLibraryModule): only deleteModule does.
class OdRxModule : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdRxModule);

public:
    /// The library handle of the module (OdRxModuleHandle).
    virtual void* sysData() = 0;
    /// Destroys the module object; the loader closes the library afterwards.
    virtual void deleteModule() = 0;
    /// Start-up: registers what the module offers.
    virtual void initApp() = 0;
    /// Shut-down: removes what initApp registered.
    virtual void uninitApp() = 0;
    /// The full path of the module's library file.
    virtual OdString moduleName() const = 0;
};

using OdRxModulePtr = OdSmartPtr<OdRxModule>;
