// The file dialogs: open one file of a list of types, choose a folder, name a file to save
// (with the question whether to replace an existing file). Tests answer them with
// UModalScript::ChooseFile or Cancel.
//
// Each kind of file the program asks for has a preference key (a four-character code the
// program chooses): a dialog with a key starts in the folder that the last dialog of that key
// chose in, while that folder exists; otherwise, and without a key, in the user's Pictures
// folder (XDG), else the home folder; never in the program's working folder. The program keeps
// the folders between runs (GetLastFolders, SetLastFolders).
#pragma once

#include "files/FSSpec.h"
#include "framework/LFileTypeList.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace UNavServicesDialogs {

// Preference key -> the folder (an absolute path) its last dialog chose in.
using FolderMap = std::map<OSType, std::string>;
FolderMap GetLastFolders();
void SetLastFolders(FolderMap folders);
// Where a dialog of that key starts.
std::filesystem::path StartFolder(OSType preferenceKey);

class LFileChooser {
public:
    void SetMessage(std::string_view message) { mMessage = message; }
    void SetTitle(std::string_view title) { mTitle = title; }
    void SetPreferenceKey(OSType key) { mPreferenceKey = key; }
    // False when the user cancels.
    bool AskChooseOneFile(const LFileTypeList& types, FSSpec& outFile);
    // Starts in the parent of the key's last folder, with that folder selected.
    bool AskChooseFolder(FSSpec& outFolder);

private:
    std::string mMessage;
    std::string mTitle;
    OSType mPreferenceKey = 0;
};

class LFileDesignator {
public:
    void SetFileType(OSType type) { mFileType = type; }
    void SetFileCreator(OSType creator) { mCreator = creator; }
    void SetTitle(std::string_view title) { mTitle = title; }
    void SetMessage(std::string_view message) { mMessage = message; }
    void SetPreferenceKey(OSType key) { mPreferenceKey = key; }
    OSType GetFileType() const { return mFileType; }
    OSType GetFileCreator() const { return mCreator; }
    // False when the user cancels; outFile names the chosen place (the file may not exist).
    bool AskDesignateFile(std::string_view defaultName, FSSpec& outFile);
    // True when the chosen file exists and the user agreed to replace it.
    bool IsReplacing() const { return mReplacing; }

private:
    OSType mFileType = 0;
    OSType mCreator = 0;
    std::string mTitle;
    std::string mMessage;
    OSType mPreferenceKey = 0;
    bool mReplacing = false;
};

} // namespace UNavServicesDialogs
