// The module loader: dlopen, the entry functions, start-up and shut-down of modules.
#include "rx/OdRxDynamicLinker.h"

#include "base/OdNumberText.h"
#include "rx/OdRxClass.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>

OD_RX_NO_CONS_DEFINE_MEMBERS(OdRxDynamicLinker, OdRxObject)

namespace
{
// Loads of one library by different spellings of its path are one load.
OdString canonicalPath(const OdString& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path.toUtf8(), error);
    // When the file system cannot resolve the path, the spelling as given is kept, so such a path
    // only matches a load made with exactly the same spelling.
    return error ? path : OdString::fromUtf8(canonical.string());
}

OdString dlError()
{
    const char* text = dlerror();
    // dlerror answers null when no failure has been recorded since it was last called, and reading
    // it clears the message, so each failure is read once here.
    return text ? OdString::fromUtf8(text) : OdString(L"unknown error");
}

OdString versionText(int major, int minor, int majorBuild, int minorBuild)
{
    std::string text;
    for (int part : {major, minor, majorBuild, minorBuild})
    {
        char digits[OdNumberText::kMaxChars];
        // A dot goes before every part but the first: parts 24, 7, 0 and 41828 give
        // "24.7.0.41828".
        if (!text.empty())
            text += '.';
        // formatInt answers how many characters it wrote, and only that many are appended from the
        // buffer.
        text.append(digits, OdNumberText::formatInt(digits, part));
    }
    return OdString::fromUtf8(text);
}
} // namespace

OdRxDynamicLinker::~OdRxDynamicLinker() = default;

const OdRxDynamicLinker::Loaded* OdRxDynamicLinker::find(const OdString& path) const
{
    const OdString canonical = canonicalPath(path);
    // A match is either the stored canonical path or the module's own moduleName() compared with
    // the path as given; the first match in load order wins.
    for (const Loaded& loaded : m_loaded)
        if (loaded.path == canonical || loaded.module->moduleName() == path)
            return &loaded;
    return nullptr;
}

OdRxModulePtr OdRxDynamicLinker::fail(OdResult code, const OdString& message, OdResult* status)
{
    // Only failures set the message; a later successful load leaves the previous one in place.
    m_lastError = message;
    if (status)
        *status = code;
    return OdRxModulePtr();
}

OdRxModulePtr OdRxDynamicLinker::loadModule(const OdString& path, OdResult* status)
{
    if (const Loaded* loaded = find(path))
    {
        // find answers a const pointer because it is const; the entry lives in m_loaded, which
        // this method may change. Every load counted here needs its own unloadModule.
        ++const_cast<Loaded*>(loaded)->loads;
        if (status)
            *status = eOk;
        // A repeated load neither opens the library again nor calls initApp again.
        return OdRxModulePtr(loaded->module);
    }
    const OdString canonical = canonicalPath(path);
    // RTLD_NOW resolves every symbol at open, so an unresolved one fails here rather than at a
    // later call; RTLD_LOCAL keeps the library's symbols from resolving symbols of libraries
    // opened later.
    void* handle = dlopen(canonical.toUtf8().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return fail(eFileError, path + L": " + dlError(), status);

    auto getVersion = reinterpret_cast<OdRxGetAPIVersionFunc>(dlsym(handle, "odrxGetAPIVersion"));
    auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(dlsym(handle, "odrxCreateModuleObject"));
    if (!getVersion || !create)
    {
        dlclose(handle);
        return fail(eInvalidFileFormat, path + L": not a module (no odrxGetAPIVersion or odrxCreateModuleObject)",
                    status);
    }
    int major = 0, minor = 0, majorBuild = 0, minorBuild = 0;
    getVersion(major, minor, majorBuild, minorBuild);
    if (major != OdRxApiVersion::kMajor || minor != OdRxApiVersion::kMinor)
    {
        dlclose(handle);
        return fail(eInvalidFileFormat,
                    path + L": built for SDK " + versionText(major, minor, majorBuild, minorBuild) + L", this is " +
                        versionText(OdRxApiVersion::kMajor, OdRxApiVersion::kMinor, OdRxApiVersion::kMajorBuild,
                                    OdRxApiVersion::kMinorBuild),
                    status);
    }
    // The module takes the handle over (it nulls our variable); the loader keeps its own copy to
    // close the library after the module is deleted.
    OdRxModuleHandle handed = handle;
    // create may null handed, but handle keeps the value that is stored in the entry and closed on
    // the last unload.
    OdRxModule* module = create(handed);
    if (!module)
    {
        dlclose(handle);
        return fail(eInvalidFileFormat, path + L": odrxCreateModuleObject answered no module", status);
    }
    try
    {
        // initApp runs before the entry is recorded, so a module whose start-up throws never
        // appears in m_loaded, find or loadedModules.
        module->initApp();
    }
    catch (const OdError& error)
    {
        // What initApp registered before it failed may point into the library: it stays open.
        module->deleteModule();
        return fail(error.code(), path + L": initApp failed: " + OdString(OdError::description(error.code())), status);
    }
    // The count starts at 1 for this first load.
    m_loaded.push_back(Loaded{canonical, handle, module, 1});
    if (status)
        *status = eOk;
    return OdRxModulePtr(module);
}

bool OdRxDynamicLinker::unloadModule(const OdString& path)
{
    const Loaded* found = find(path);
    if (!found)
        return false;
    Loaded& loaded = *const_cast<Loaded*>(found);
    // A library loaded twice goes from 2 to 1 loads here and answers true without uninitApp.
    if (--loaded.loads > 0)
        return true;
    try
    {
        loaded.module->uninitApp();
    }
    catch (...)
    {
        // Restoring the count keeps the module loaded with one load, so the same unload can be
        // tried again.
        ++loaded.loads;
        throw;
    }
    // The entry is copied first because erase invalidates loaded; its index is found's distance
    // from the start of the vector's data.
    const Loaded gone = loaded;
    m_loaded.erase(m_loaded.begin() + (found - m_loaded.data()));
    gone.module->deleteModule();
    // The module object is deleted before the library is closed because its code lives in that
    // library.
    dlclose(gone.handle);
    return true;
}

OdRxModulePtr OdRxDynamicLinker::getModule(const OdString& path) const
{
    const Loaded* loaded = find(path);
    // Asking for a module does not count as a load.
    return loaded ? OdRxModulePtr(loaded->module) : OdRxModulePtr();
}

std::vector<OdString> OdRxDynamicLinker::loadedModules() const
{
    std::vector<OdString> paths;
    for (const Loaded& loaded : m_loaded)
        paths.push_back(loaded.path);
    return paths;
}

OdRxDynamicLinkerPtr odrxDynamicLinker()
{
    // Never destroyed: modules still loaded at exit are not shut down from static destructors.
    static OdRxDynamicLinker* const linker = new OdRxObjectImpl<OdRxDynamicLinker>();
    // The initial reference from OdRxObjectImpl is never released, so the count stays above zero
    // whatever callers do with the answered pointers.
    return OdRxDynamicLinkerPtr(linker);
}
