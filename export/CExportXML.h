// One XML file that describes the picture and movie slides of the set (file name, type, size
// and date, picture width and height, caption and description), in slide order; text-only
// slides are left out. The element names and a comment are the user's options; the syntax
// comes from the XML fragment list (string list 204).
#pragma once

#include "engine/CEngineHost.h"
#include "engine/CImageTrack.h"
#include "engine/PrefRecords.h"
#include "files/FSSpec.h"
#include "toolbox/PString.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CExportSettingsDialog;
template <class Options>
class TSettingsPanes;
class LCommander;
class LStream;

class CExportXML {
public:
    using StoreOptions = std::function<void(const XMLOptions&)>;

    // The XML fragment list and the roles of its items.
    static constexpr SInt16 kFragmentListID = XMLOptions::kDefaultsListID;
    enum : SInt16 {
        kDeclaration = 1, kCreditText = 2, kStartTagOpen = 3, kTagClose = 4, kEndTagOpen = 5, kCommentOpen = 6,
        kCommentClose = 7, kIndent = 10,
    };

    CExportXML(CEngineHost* app, CImageTrack* set, const XMLOptions& options, StoreOptions storeDefaults,
               LCommander* super = CEngineHost::sAppCommander);
    virtual ~CExportXML() = default;
    CExportXML(const CExportXML&) = delete;
    CExportXML& operator=(const CExportXML&) = delete;

    // Settings, file, XML. Either cancel writes nothing. A file that cannot be written ends
    // the export with an alert naming it, and false.
    virtual Boolean DoExport();
    virtual Boolean DoSettings();
    virtual void GetCurrentSettings();
    virtual Boolean GetDestinationSpec(FSSpec& file);
    // Writes the file whole (an older file of that name is replaced only once the new one
    // is complete); throws CExportWriteError.
    virtual void BuildXML();

    // Writers. A text (the user's or a file's) is escaped where it is written.
    virtual void WriteXML(LStream& stream, std::string_view text, SInt32 flags);
    virtual void WriteXML(LStream& stream, SInt32 index, SInt32 flags);
    virtual void WriteXMLNumber(LStream& stream, SInt64 value, Boolean percent);
    virtual void WriteXMLDate(LStream& stream, UInt32 seconds);
    virtual void WriteXMLMediaType(LStream& stream, OSType type);
    virtual void AddCredit(LStream& stream);

    const XMLOptions& GetOptions() const { return mOptions; }
    void SetDestinationFile(const FSSpec& file) { mFile = file; }

private:
    void WriteChild(LStream& stream, const Str31& name, const std::function<void()>& value);
    // The settings dialog's panes and the options' fields they show.
    static const TSettingsPanes<XMLOptions>& Panes();
    Boolean CheckSettings(CExportSettingsDialog& dialog) const;
    std::string Fragment(SInt32 index) const;

    CEngineHost* mApp;
    CImageTrack* mSet;
    XMLOptions mOptions;
    StoreOptions mStoreDefaults;
    LCommander* mSuper;
    CExportSettingsDialog* mDialog = nullptr;   // while the settings dialog is open
    FSSpec mFile;
    std::vector<std::string> mFragments;
};
