// What the application does for the transitions and their plug-ins: the rows of the built-in
// transition table, the question before a set's own plug-ins are loaded, and the message
// about a plug-in file that could not be loaded.
#include "app/CSlidaraApp.h"
#include "app/CTransListView.h"

#include "files/Files.h"
#include "framework/UModalAlerts.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "toolbox/ByteOrder.h"

namespace {

constexpr SInt16 kPlugInTextsID = 215;
constexpr SInt16 kAskSetPlugInsItem = 1;
constexpr SInt16 kNameSeparatorItem = 2;
// OK and Cancel, Cancel the default: Return does not run code that came with a document.
constexpr ResIDT kConfirmCancelDefaultAlertID = 131;

// The text with ^0 and ^1 replaced.
std::string Fill(std::string text, const std::string& first, const std::string& second)
{
    for (const auto& [mark, with] : {std::pair{std::string("^0"), first}, std::pair{std::string("^1"), second}}) {
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), with);
    }
    return text;
}

std::string FolderName(const FSSpec& folder)
{
    const auto path = FSpGetPath(folder);
    return path ? path->string() : folder.name.ToString();
}

} // namespace

OSType CSlidaraApp::GetTransListType(SInt32 row) const
{
    if (const CTransListView* list = GetTransListView()) {
        ImageTransData entry;
        return list->GetTransData(row, entry) ? entry.type : 0;
    }
    // Before the option palette is built: the built-in table, whose records the list shows in
    // order before the plug-ins (its last record follows them).
    const StResFileSaver saver(mAppResRef);
    Handle table = Get1Resource(CTransListView::kTableType, CTransListView::kTableID);
    if (table == nullptr)
        return 0;
    const std::vector<UInt8>& bytes = table->bytes;
    OSType type = 0;
    if (bytes.size() >= 4) {
        const std::size_t fits = (bytes.size() - 4) / ImageTransData::kTableRecordSize;
        const SInt32 count = std::min<SInt32>(LoadS32(bytes.data()), SInt32(std::min<std::size_t>(fits, 0x7FFF)));
        if (row >= 1 && row < count)
            type = ImageTransData::LoadTableRecord(bytes.data() + 4 + std::size_t(row - 1) * ImageTransData::kTableRecordSize)
                       .type;
    }
    ReleaseResource(table);
    return type;
}

Boolean CSlidaraApp::AskLoadSetPlugIns(const FSSpec& folder, const std::vector<Str31>& names)
{
    Str255 question;
    Str255 separator;
    {
        const StResFileSaver saver(mAppResRef);
        GetIndString(question, kPlugInTextsID, kAskSetPlugInsItem);
        GetIndString(separator, kPlugInTextsID, kNameSeparatorItem);
    }
    std::string listed;
    for (const Str31& name : names) {
        if (!listed.empty())
            listed += separator.ToString();
        listed += "“" + name.ToString() + "”";
    }
    // The text is cut to what an alert holds; the folder and the first names come first.
    ParamText(Str255(Fill(question.ToString(), FolderName(folder), listed)), Str255(), Str255(), Str255());
    const StResFileSaver saver(mAppResRef);
    return UModalAlerts::CautionAlert(kConfirmCancelDefaultAlertID) == 1;
}
