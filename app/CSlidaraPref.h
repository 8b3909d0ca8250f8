// The preferences file: the option records of the exports, of handout printing and of the
// player copy, the general preferences, the recent sets with their aliases, the positions of
// three palettes and the folder each kind of file dialog last chose in, each a resource of the
// file.
//
// The constructor reads the file; a file that cannot be read leaves the defaults in force and
// is kept aside under another name (TakeReadProblem tells the application, once). Nothing is
// written by the destructor: the application calls WriteSelf before deleting the object and
// shows the error it returns. The file is replaced as a whole, so a failed write leaves the
// last good file as it was.
#pragma once

#include "engine/PrefRecords.h"
#include "resources/LPreferencesFile.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <map>
#include <string>
#include <vector>

class CSlidaraPref : public LPreferencesFile {
public:
    using RecentSetsArray = std::vector<MyRecentSets>;
    // A file dialog's preference key -> the folder (an absolute path) it last chose in.
    using DialogFolders = std::map<OSType, std::string>;

    // The file's name is item 1 of string list 201; the string list 204 of the current
    // resource chain gives the default XML names.
    static constexpr SInt16 kFileNameListID = 201;
    static constexpr SInt16 kFileNameIndex = 1;
    static constexpr OSType kCreator = 'COSL';
    static constexpr OSType kFileType = 'pref';
    static constexpr ResIDT kRecordID = 128;
    static constexpr ResIDT kFirstRecentID = 128;

    CSlidaraPref(const Str255& fileName, Boolean createFolder);
    ~CSlidaraPref() override;

    SInt16 OpenOrCreateResourceFork(SInt16 privileges, OSType creator, OSType fileType,
                                    ScriptCode script) override;

    void GetWinBound_Option(WinPosRec& pos) const { pos = mOptionPalette; }
    void SetWinBound_Option(const WinPosRec& pos) { mOptionPalette = pos; }
    void GetWinBound_Slide(WinPosRec& pos) const { pos = mSlidePalette; }
    void SetWinBound_Slide(const WinPosRec& pos) { mSlidePalette = pos; }
    void GetWinBound_Score(WinPosRec& pos) const { pos = mScorePalette; }
    void SetWinBound_Score(const WinPosRec& pos) { mScorePalette = pos; }

    // The resource of the current resource file alone, or nullptr.
    Handle Read1Resource(ResType type, ResIDT id);
    // Writes the resource's bytes into its file's map and releases it; the file reaches the
    // disk when it is closed. Resource Manager error.
    OSErr Write1Resource(Handle resource);

    // Reads every record: missing, wrong-sized or damaged ones keep their defaults.
    void ReadSelf();
    // Writes every record into a new copy of the file that replaces the old one when it is
    // complete; the error, if any, is for the application to show.
    OSErr WriteSelf();
    // What WriteSelf would write, record after record: two equal images hold the same
    // preferences.
    std::vector<UInt8> StoredImage() const;

    // Why the defaults are in force (noErr when the file was read, or did not exist yet), once:
    // later calls give noErr.
    OSErr TakeReadProblem();
    // Where a file that could not be read was kept; an empty name when none was.
    const FSSpec& GetSetAsideSpec() const { return mSetAsideSpec; }

    void InitHTMLOptions();
    void InitXMLOptions();
    void InitJPEGOptions();
    void InitMovieOptions();
    void InitEncapOptions();
    void InitHandoutOptions();
    void InitPrefs();

    // Held by value; the application copies them out at start-up and back before WriteSelf.
    JPEGOptions mJPEGOptions;
    MovieOptions mMovieOptions;
    HTMLOptions mHTMLOptions;
    XMLOptions mXMLOptions;
    EncapOptions mEncapOptions;
    HandoutOptions mHandoutOptions;
    MiscPrefRec mPrefs;
    // Newest first; the recent-sets list view edits it in place.
    RecentSetsArray mRecentSets;
    // Copied out at start-up and back before WriteSelf, as the records are.
    DialogFolders mDialogFolders;

private:
    void InitAll();
    void SetAsideUnreadableFile(OSErr why);
    void ReadRecords();
    void ReadRecentSets();
    void ReadPalettes();
    void ReadDialogFolders();
    void WriteRecords();
    void WriteRecentSets();
    void WritePalettes();
    void WriteDialogFolders();
    // Replaces the resource (type, ID 128 or the given ID) by these bytes, adding it when new.
    void WriteBytes(ResType type, ResIDT id, std::span<const UInt8> bytes);
    void RemoveAll(ResType type);
    void RemoveIfPresent(ResType type, ResIDT id);

    WinPosRec mOptionPalette;
    WinPosRec mSlidePalette;
    WinPosRec mScorePalette;
    OSErr mReadProblem = noErr;
    FSSpec mSetAsideSpec;
};
