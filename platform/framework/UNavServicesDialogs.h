// The file dialogs: open one file of a list of types, choose a folder, name a file to save
// (with the question whether to replace an existing file). Tests answer them with
// UModalScript::ChooseFile or Cancel.
#pragma once

#include "files/FSSpec.h"
#include "framework/LFileTypeList.h"

#include <string>
#include <string_view>

namespace UNavServicesDialogs {

class LFileChooser {
public:
    void SetMessage(std::string_view message) { mMessage = message; }
    void SetTitle(std::string_view title) { mTitle = title; }
    // False when the user cancels.
    bool AskChooseOneFile(const LFileTypeList& types, FSSpec& outFile);
    bool AskChooseFolder(FSSpec& outFolder);

private:
    std::string mMessage;
    std::string mTitle;
};

class LFileDesignator {
public:
    void SetFileType(OSType type) { mFileType = type; }
    void SetFileCreator(OSType creator) { mCreator = creator; }
    void SetTitle(std::string_view title) { mTitle = title; }
    void SetMessage(std::string_view message) { mMessage = message; }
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
    bool mReplacing = false;
};

} // namespace UNavServicesDialogs
