/*
 * Wraps the system's dynamic loader in connection objects. GetDiskFragment makes one around a
 * dlopen handle, FindSymbol looks names up through it, and CloseConnection gives up both the
 * handle and the object. Addresses that were found stay usable only while the library is loaded.
 */
#include "system/CodeFragments.h"

#include "files/Files.h"

#include <dlfcn.h>

#include <string>

class FragmentConnection {
public:
    FragmentConnection(void* handle, std::string name) : handle(handle), name(std::move(name)) {}
    void* handle;
    std::string name;
};

OSErr GetDiskFragment(const FSSpec& file, UInt32 offset, UInt32 length, std::string_view fragName, CFragLoadOptions,
                      CFragConnectionID* connID, void** mainAddr, Str255* errMessage)
{
    if (connID == nullptr)
        return paramErr;
    *connID = nullptr;
    // The outputs are reset before the remaining checks, so an early return leaves no stale value
    // in them.
    if (mainAddr)
        *mainAddr = nullptr;
    if (errMessage)
        *errMessage = Str255();
    if (offset != 0 || length != kCFragGoesToEOF)
        return paramErr;
    const auto path = FSpGetPath(file);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return fnfErr;
    // An absolute path: the loader never searches its library folders for it.
    const std::string where = std::filesystem::absolute(*path, ec).string();
    // Drops any older error, so that the reason read after a failure belongs to this dlopen.
    dlerror();
    void* handle = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (errMessage) {
            const char* reason = dlerror();
            *errMessage = Str255(path->filename().string() + ": " + (reason ? reason : "not a loadable library"));
        }
        return cfragNoLibraryErr;
    }
    *connID = new FragmentConnection(handle, std::string(fragName));
    return noErr;
}

OSErr FindSymbol(CFragConnectionID connID, std::string_view symName, void** symAddr, CFragSymbolClass* symClass)
{
    if (connID == nullptr || symAddr == nullptr)
        return paramErr;
    *symAddr = nullptr;
    const std::string name(symName);
    // dlsym stops at the first zero byte: a name of "ab", a zero and "c" would find "ab", so it is
    // refused.
    if (name.empty() || name.find('\0') != std::string::npos)
        return cfragNoSymbolErr;
    dlerror();
    void* address = dlsym(connID->handle, name.c_str());
    // A null address counts as not found even when dlerror reports nothing.
    if (address == nullptr || dlerror() != nullptr)
        return cfragNoSymbolErr;
    *symAddr = address;
    if (symClass)
        *symClass = kCodeCFragSymbol;
    return noErr;
}

OSErr CloseConnection(CFragConnectionID* connID)
{
    if (connID == nullptr || *connID == nullptr)
        return paramErr;
    // The handle lives in the object, so it is closed before the delete. Only the caller's
    // variable is cleared; other copies of the ID must not be used afterwards.
    dlclose((*connID)->handle);
    delete *connID;
    *connID = nullptr;
    return noErr;
}
