/*
 * Writes the slide set as an XML text file whose element names the user can choose. DoExport runs
 * settings, destination and writing in that order, and a cancel in either dialog ends it before
 * anything is written. The settings check rejects names and comments that XML would not allow, and
 * BuildXML tests the names again on its own copy. The document is gathered in memory through small
 * writers, which escape data but pass markup fragments through as they are, and reaches the disk
 * in one step at the end.
 */
#include "export/CExportXML.h"

#include "export/CExportSettingsDialog.h"
#include "export/TSettingsPanes.h"
#include "export/CExportWriteError.h"
#include "export/CMarkupText.h"
#include "files/Files.h"
#include "framework/UNavServicesDialogs.h"
#include "resources/StringResources.h"
#include "streams/LDataStream.h"
#include "toolbox/DateTimeUtils.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

// Items of string lists 201 and 200.
constexpr SInt16 kUntitledSetItem = 4;
constexpr SInt16 kTitlesListID = 200;
constexpr SInt16 kSaveTitleItem = 6;
constexpr SInt16 kNoFileNameItem = 19;

constexpr ResIDT kSettingsLayoutID = 213;
constexpr OSType kXMLCreator = 'ttxt';
constexpr OSType kXMLFileType = 'TEXT';

// Items of the error list for refused settings.
constexpr SInt16 kElementNameErrorItem = 20;
constexpr SInt16 kCommentErrorItem = 21;

constexpr SInt32 kC = CMarkupText::kLineEnd;

// The element names in the file's order, by the panes that edit them.
constexpr std::array<PaneIDT, 10> kNamePanes{'titl', 'medi', 'fnam', 'ftyp', 'fsze',
                                             'fdat', 'iwid', 'ihgt', 'icap', 'ides'};

// Gives the options field a name pane edits, as a member pointer that serves both reading and
// writing. 'titl' must not be passed: it would fall to the default and yield the description,
// which is why NameOf and SetName handle the root name first.
Str31 XMLOptions::*SlideNameField(PaneIDT pane)
{
    switch (pane) {
    case 'medi': return &XMLOptions::slideName;
    case 'fnam': return &XMLOptions::fileName;
    case 'ftyp': return &XMLOptions::fileType;
    case 'fsze': return &XMLOptions::fileSize;
    case 'fdat': return &XMLOptions::fileDate;
    case 'iwid': return &XMLOptions::width;
    case 'ihgt': return &XMLOptions::height;
    case 'icap': return &XMLOptions::caption;
    default: return &XMLOptions::description;
    }
}

std::string_view NameOf(const XMLOptions& o, PaneIDT pane)
{
    return pane == 'titl' ? o.rootName.Bytes() : (o.*SlideNameField(pane)).Bytes();
}

void SetName(XMLOptions& o, PaneIDT pane, std::string_view text)
{
    if (pane == 'titl')
        o.rootName.Assign(text);
    else
        (o.*SlideNameField(pane)).Assign(text);
}

} // namespace

CExportXML::CExportXML(CEngineHost* app, CImageTrack* set, const XMLOptions& options, StoreOptions storeDefaults,
                       LCommander* super)
    : mApp(app), mSet(set), mOptions(options), mStoreDefaults(std::move(storeDefaults)), mSuper(super)
{
    // String list items count from 1. The empty entry at index 0 lets a fragment's index equal its
    // item number, and kIndent is the last item loaded.
    mFragments.emplace_back();
    for (SInt16 i = 1; i <= kIndent; ++i)
        mFragments.push_back(IndText(kFragmentListID, i));
}

Boolean CExportXML::DoExport()
{
    if (!DoSettings())
        return false;
    FSSpec file;
    if (!GetDestinationSpec(file))
        return false;
    // Must be set before the writing starts, since BuildXML takes its destination from here.
    mFile = file;
    // BuildXML returns nothing, so reaching the end counts as success; a write error thrown inside
    // is reported and becomes false.
    return CExportWriteError::Reporting([this] { BuildXML(); return Boolean(true); });
}

// ---- Settings.

const TSettingsPanes<XMLOptions>& CExportXML::Panes()
{
    using P = TSettingsPanes<XMLOptions>;
    // Built once, on first use, and shared by every export of this kind. The lambdas therefore
    // hold no job or dialog and get both as arguments.
    static const P panes = [] {
        std::vector<P::Pane> list;
        // The pane ID is captured by value, because the lambdas are called long after this loop
        // variable is gone.
        for (const PaneIDT pane : kNamePanes)
            list.push_back({[pane](CExportSettingsDialog& d, const XMLOptions& o) {
                                d.SetText(pane, TextEncoding::StoredToUTF8(NameOf(o, pane)));
                            },
                            [pane](const CExportSettingsDialog& d, XMLOptions& o) { SetName(o, pane, d.GetText(pane)); }});
        list.push_back(P::Text('cmnt', &XMLOptions::comment));
        return P(std::move(list));
    }();
    return panes;
}

Boolean CExportXML::DoSettings()
{
    return TJobSettings<XMLOptions>{
        .layoutID = kSettingsLayoutID,
        .super = mSuper,
        .panes = Panes(),
        .options = mOptions,
        .openDialog = mDialog,
        .store = mStoreDefaults,
        .getCurrentSettings = [this] { GetCurrentSettings(); },
        .check = [this](CExportSettingsDialog& dialog) { return CheckSettings(dialog); },
    }
        .Run();
}

void CExportXML::GetCurrentSettings()
{
    // Without an open dialog there is nothing to read, and the options stay as they are.
    if (mDialog != nullptr)
        Panes().Read(*mDialog, mOptions);
}

// Every name must be an element name and the comment must fit a comment; a refused text
// shows its old value again (the default when the old one was no better).
Boolean CExportXML::CheckSettings(CExportSettingsDialog& dialog) const
{
    XMLOptions defaults;
    InitXMLOptions(defaults);
    // Stops at the first bad name, so the user sees one alert at a time; the later panes are
    // checked on the next attempt.
    for (const PaneIDT pane : kNamePanes) {
        const std::string typed = dialog.GetText(pane);
        if (!CMarkupText::IsElementName(typed)) {
            CExportSettingsDialog::Refuse(kElementNameErrorItem, {typed});
            const std::string_view old = NameOf(mOptions, pane);
            // The old name comes from mOptions, which still holds the values from before this
            // attempt. It is tested too, because putting back a bad one would have the next OK
            // refused as well.
            dialog.SetText(pane, std::string(CMarkupText::IsElementName(old) ? old : NameOf(defaults, pane)));
            return false;
        }
    }
    // Reached only when all ten names have passed.
    if (!CMarkupText::IsCommentText(dialog.GetText('cmnt'))) {
        CExportSettingsDialog::Refuse(kCommentErrorItem);
        const bool oldFits = CMarkupText::IsCommentText(mOptions.comment.Bytes());
        dialog.SetText('cmnt', (oldFits ? mOptions.comment : defaults.comment).ToString());
        return false;
    }
    return true;
}

Boolean CExportXML::GetDestinationSpec(FSSpec& file)
{
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType(kXMLFileType);
    designator.SetFileCreator(kXMLCreator);
    designator.SetTitle(IndText(kTitlesListID, kSaveTitleItem));
    // A file that replaces another is written whole first; the old one goes only then.
    return designator.AskDesignateFile(IndText(CEngineHost::kStringListMisc, kUntitledSetItem) + ".xml", file);
}

// ---- Writers.

std::string CExportXML::Fragment(SInt32 index) const
{
    // Index 0, a negative index and one past the loaded items all give an empty string, so a wrong
    // index writes no text instead of reading outside the list.
    return index >= 1 && std::size_t(index) < mFragments.size() ? mFragments[std::size_t(index)] : std::string();
}

// For data and names: characters with a meaning in XML are escaped before writing. Markup must not
// come this way, or its own brackets would be escaped.
void CExportXML::WriteXML(LStream& stream, std::string_view text, SInt32 flags)
{
    CMarkupText::Write(stream, CMarkupText::Escape(text), flags);
}

// For markup: the fragment with this index is written unescaped. The argument's type alone, number
// or text, chooses between the two overloads.
void CExportXML::WriteXML(LStream& stream, SInt32 index, SInt32 flags)
{
    CMarkupText::Write(stream, Fragment(index), flags);
}

// The percent sign is joined to the number without a space: 50 becomes "50%".
void CExportXML::WriteXMLNumber(LStream& stream, SInt64 value, Boolean percent)
{
    CMarkupText::Write(stream, std::to_string(value) + (percent ? "%" : ""));
}

void CExportXML::WriteXMLDate(LStream& stream, UInt32 seconds)
{
    Str255 date;
    DateString(seconds, shortDate, date);
    WriteXML(stream, date.Bytes(), 0);
}

void CExportXML::WriteXMLMediaType(LStream& stream, OSType type)
{
    // Takes the highest byte first, so the letters come out in reading order on any processor:
    // 'TEXT' is 0x54455854 and gives T, E, X, T.
    const char code[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    WriteXML(stream, std::string_view(code, 4), 0);
}

void CExportXML::AddCredit(LStream& stream)
{
    WriteXML(stream, kCommentOpen, 0);
    WriteXML(stream, kCreditText, 0);
    WriteXML(stream, kCommentClose, kC);
}

// ---- The file.

void CExportXML::WriteChild(LStream& stream, const Str31& name, const std::function<void()>& value)
{
    WriteXML(stream, kIndent, 0);
    WriteXML(stream, kStartTagOpen, 0);
    WriteXML(stream, name.Bytes(), 0);
    WriteXML(stream, kTagClose, 0);
    value();
    WriteXML(stream, kEndTagOpen, 0);
    WriteXML(stream, name.Bytes(), 0);
    WriteXML(stream, kTagClose, kC);
}

void CExportXML::BuildXML()
{
    // Names that a damaged preferences file could hold are not written: their defaults are.
    XMLOptions names = mOptions;
    XMLOptions defaults;
    InitXMLOptions(defaults);
    // Repairs only the local copy, so the job's own options stay untouched. From here on the
    // element names must be taken from names, while the comment still comes from mOptions.
    for (const PaneIDT pane : kNamePanes) {
        if (!CMarkupText::IsElementName(NameOf(names, pane)))
            SetName(names, pane, NameOf(defaults, pane));
    }

    LDataStream stream;
    WriteXML(stream, kDeclaration, kC);
    WriteXML(stream, kStartTagOpen, 0);
    WriteXML(stream, names.rootName.Bytes(), 0);
    WriteXML(stream, kTagClose, kC);
    AddCredit(stream);
    // An empty comment leaves out the whole comment, markers included.
    if (!mOptions.comment.IsEmpty()) {
        WriteXML(stream, kCommentOpen, 0);
        // Comment text goes through CommentText instead of Escape, because entities are not
        // recognized inside an XML comment and would show up literally.
        CMarkupText::Write(stream, CMarkupText::CommentText(mOptions.comment.Bytes()));
        WriteXML(stream, kCommentClose, kC);
    }
    // Slides count from 1 up to and including GetMediaCount. With an empty set, or one of
    // text-only slides, the loop writes nothing and the root element holds no slides.
    for (SInt32 n = 1; n <= mSet->GetMediaCount(); ++n) {
        CImageMedia* slide = mSet->GetMedia(n);
        if (slide->GetTextOnly())
            continue;
        FSSpec file;
        slide->GetFile(file);
        Rect poster;
        // The width and height written below come from this one rectangle, so the two always
        // belong together.
        slide->GetPosterRect(poster);
        WriteXML(stream, kStartTagOpen, 0);
        WriteXML(stream, names.slideName.Bytes(), 0);
        WriteXML(stream, kTagClose, kC);
        // The file's whole name, also past the 63 bytes a stored name keeps.
        WriteChild(stream, names.fileName, [&] {
            // The lambdas capture by reference, which is sound because WriteChild calls them
            // before it returns. A slide whose file has no name gets a text from the titles list,
            // so the element is still written.
            WriteXML(stream, file.name.IsEmpty() ? IndText(kTitlesListID, kNoFileNameItem) : FSpGetLongName(file), 0);
        });
        WriteChild(stream, names.fileType, [&] { WriteXMLMediaType(stream, slide->GetType()); });
        // A negative size is written as 0.
        WriteChild(stream, names.fileSize, [&] { WriteXMLNumber(stream, std::max<SInt64>(slide->GetSize(), 0), false); });
        WriteChild(stream, names.fileDate, [&] { WriteXMLDate(stream, slide->GetDate()); });
        WriteChild(stream, names.width, [&] { WriteXMLNumber(stream, poster.Width(), false); });
        WriteChild(stream, names.height, [&] { WriteXMLNumber(stream, poster.Height(), false); });
        WriteChild(stream, names.caption, [&] { WriteXML(stream, slide->GetImageCaption().Bytes(), 0); });
        WriteChild(stream, names.description, [&] { WriteXML(stream, slide->GetImageDescription().Bytes(), 0); });
        // The end tag must use the same repaired name as the start tag above, or the document
        // would not be well formed.
        WriteXML(stream, kEndTagOpen, 0);
        WriteXML(stream, names.slideName.Bytes(), 0);
        WriteXML(stream, kTagClose, kC);
    }
    WriteXML(stream, kEndTagOpen, 0);
    WriteXML(stream, names.rootName.Bytes(), 0);
    WriteXML(stream, kTagClose, kC);
    // Nothing has touched the destination until now, so an exception while the document is being
    // built leaves an existing file as it was. A failure here throws and is reported by DoExport.
    CExportWriteError::WriteTextFile(mFile, kXMLCreator, stream.GetData());
}
