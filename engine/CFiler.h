// Folder scanning: the files of a folder (and of its sub-folders when asked) that match a
// file type and a creator, with Finder alias files resolved to their targets, sorted by
// creation date; and the catalogue information of single files.
#pragma once

#include "files/FSSpec.h"
#include "files/Files.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

// One entry of a scan. Stored form: 100 bytes, big-endian (see StoreMyFileInfo).
struct MyFileInfo {
    FSSpec spec;                 // the file; for an alias file, its target
    UInt32 creationDate = 0;     // seconds since 1904
    UInt32 modificationDate = 0;
    OSType fileType = 0;
    OSType creator = 0;
    SInt32 dataForkLength = 0;
    SInt32 resourceForkLength = 0;
    UInt8 listed = 0;            // 1 for every entry a scan adds
    // Not stored: the scan read the file's first bytes (its name told no type) and no
    // picture importer reads such a file.
    Boolean noPictureImporter = false;
};

constexpr std::size_t kMyFileInfoStoredSize = 100;
void StoreMyFileInfo(const MyFileInfo& info, UInt8* out100);
MyFileInfo LoadMyFileInfo(const UInt8* in100);

using MyFileList = std::vector<MyFileInfo>;

// Matches any type or creator.
constexpr OSType kAnyFileCode = '****';

// Shown every item that a scan looks at, with the number of files listed so far; false
// stops the scan.
using ScanWatcher = std::function<Boolean(const FSSpec& item, std::size_t listed)>;

class CFiler {
public:
    // A new, sorted list of the matching files; nullptr only when memory runs out. An empty
    // or unreadable folder gives an empty list. A scan that its watcher stops gives the files
    // listed until then.
    static std::unique_ptr<MyFileList> MakeFileList(const FSSpec* folder, OSType creator, OSType type,
                                                    Boolean recurse, const ScanWatcher& watcher = {});
    // Appends the matching files of the folder (and of its sub-folders, depth first in
    // catalogue order, when recurse is set). Symbolic links to folders are not followed and
    // each folder is scanned once, so a tree that leads back into itself still ends.
    // Nothing happens for a nil list. False when the watcher stopped the scan.
    static Boolean Add1FolderToList(MyFileList* list, const FSSpec* folder, OSType creator, OSType type,
                                    Boolean recurse, const ScanWatcher& watcher = {});
    // The specification of a catalogue item, an alias file resolved to its target; noErr
    // when it names a usable file or folder.
    static OSErr ValidateFile(const Str255& name, SInt16 vRefNum, SInt32 dirID, FSSpec* spec);
    // Type, creator, dates and fork lengths of the entry's file (kept as they were on error).
    static OSErr GetFileInfo(MyFileInfo* entry);
    // The same for one file; every output may be nil.
    static OSErr GetFileInfo(const FSSpec* file, OSType* type, OSType* creator, UInt32* creationDate,
                             UInt32* modificationDate, UInt32* dataLength, UInt32* resourceLength);
    // Directory ID of the folder the specification names; 0 when it names no folder.
    static SInt32 GetDirID(const FSSpec* folder);
    static Boolean IsDirectory(const FSSpec* item);

private:
    // Folders already scanned, by their real path (links resolved).
    using VisitedFolders = std::set<std::filesystem::path>;
    struct Scan;
    static Boolean ScanFolder(Scan& scan, const FSSpec& folder);
    static OSErr ResolveAliasFile(FSSpec& spec);
    // An entry's information from the catalogue record of its file.
    static void TakeFileInfo(const CInfoPBRec& pb, MyFileInfo& entry);
};
