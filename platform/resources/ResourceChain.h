// The open resource files of the program, newest last, and the current one. Lookups that
// search the chain start at the current file and go towards the files opened before it.
// Used by the Resource Manager calls (resources/Resources.h); system code calls those.
#pragma once

#include "files/FSSpec.h"
#include "files/Files.h"
#include "resources/ResourceMap.h"

#include <functional>
#include <memory>
#include <vector>

class ResourceChain {
public:
    enum class Fork {
        Either, // the resource fork when the file has one, else a data fork that holds resources
        Data,
    };

    static ResourceChain& Instance();

    // The reference number (> 0) of the opened file, which becomes current; a file that is open
    // already gives its reference number again. -1 and err on failure.
    SInt16 Open(const FSSpec& spec, SInt8 permission, Fork fork, OSErr& err);
    // Opens resources kept in a block of memory instead of a file: the block's bytes are read as
    // a resource file's (an empty block holds no resources yet) and Update writes the file back
    // into the block, which must outlive the open file. Each call opens a file of its own.
    SInt16 OpenInMemory(std::vector<UInt8>& block, SInt8 permission, OSErr& err);
    OSErr Create(const FSSpec& spec, OSType creator, OSType fileType, ScriptCode script);
    // Writes the file when it has changes (atomically, through the File Manager).
    OSErr Update(SInt16 refNum);
    // Writes the changes, then forgets the file and disposes of the handles it lent out.
    OSErr Close(SInt16 refNum);

    SInt16 Current() const { return mCurrent; }
    OSErr Use(SInt16 refNum);

    // The map of an open file, nullptr when refNum is not open.
    ResourceMap* Map(SInt16 refNum);
    // Calls visit for the current file and every file opened before it, newest first, until
    // visit returns true. Returns that file's reference number, or 0.
    SInt16 Search(const std::function<bool(ResourceMap&)>& visit);
    // The file that owns the handle (0 when none), with its map.
    SInt16 Home(Handle h, ResourceMap** map = nullptr);

private:
    struct OpenFile {
        SInt16 refNum = 0;
        FSSpec spec;
        bool inDataFork = false;
        std::vector<UInt8>* block = nullptr; // where a file kept in memory is written
        std::unique_ptr<ResourceMap> map;
    };

    OpenFile* Find(SInt16 refNum);
    SInt16 NewRefNum();

    std::vector<OpenFile> mFiles; // in opening order
    SInt16 mCurrent = 0;
    SInt16 mNextRefNum = 1;
};
