/*
 * Moves values between a settings dialog's panes and plain numbers, strings and colors, and runs
 * the dialog until it is accepted or cancelled. Conditions registered before Run decide which
 * panes are enabled. Run applies them, shows the window, and applies them again after every
 * message it acts on without leaving. Code outside this class reads and checks the panes through
 * the take callback, and uses Refuse or CheckRange to explain a rejected value while the dialog
 * stays open.
 */
#include "export/CExportSettingsDialog.h"

#include "engine/CEngineHost.h"
#include "framework/LBroadcaster.h"
#include "framework/LControl.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LRadioGroupView.h"
#include "resources/StringResources.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

constexpr SInt16 kErrorListID = 210;

// Popup items and the qualities they stand for.
constexpr std::array<SInt8, 4> kQualityOfItem{1, 2, 3, 5};

} // namespace

CExportSettingsDialog::CExportSettingsDialog(ResIDT layoutID, LCommander* super) : mHandler(layoutID, super) {}

void CExportSettingsDialog::EnableWhile(std::initializer_list<PaneIDT> panes, std::function<bool()> condition)
{
    // The panes are copied into a vector because the list passed in does not outlive the call,
    // while the condition is asked again on every pass.
    mDependents.push_back(Dependents{panes, std::move(condition)});
}

void CExportSettingsDialog::EnableDependents() const
{
    // Entries are applied in the order they were registered, so a pane named in two of them ends
    // up as the later condition says.
    for (const Dependents& d : mDependents) {
        const bool enabled = d.condition();
        for (const PaneIDT pane : d.panes)
            GetDialog()->FetchPaneByID<LPane>(pane)->SetEnabled(enabled);
    }
}

Boolean CExportSettingsDialog::Run(const std::function<Boolean()>& take, const std::function<void(MessageT)>& other)
{
    EnableDependents();
    GetDialog()->Show();
    for (;;) {
        const MessageT message = mHandler.DoDialog();
        if (message == msg_Cancel)
            return false;
        if (message == msg_OK || message == msg_SaveDefaults) {
            // Both buttons call take, but only an accepted OK leaves the loop. An accepted 'save'
            // and any refusal go on to the enabling step below.
            if (take() && message == msg_OK)
                return true;
        } else if (message != msg_Nothing && other) {
            other(message);
        }
        // A refused value shows the old values again, which may change what counts.
        if (message != msg_Nothing)
            EnableDependents();
    }
}

void CExportSettingsDialog::SetCaption(PaneIDT pane, std::string_view text)
{
    GetDialog()->FetchPaneByID<LPane>(pane)->SetDescriptor(text);
}

void CExportSettingsDialog::SetText(PaneIDT pane, std::string_view text)
{
    GetDialog()->FetchPaneByID<LEditText>(pane)->SetDescriptor(text);
}

std::string CExportSettingsDialog::GetText(PaneIDT pane) const
{
    return GetDialog()->FetchPaneByID<LEditText>(pane)->GetDescriptor();
}

void CExportSettingsDialog::SetNumber(PaneIDT pane, SInt32 value)
{
    SetText(pane, std::to_string(value));
}

SInt32 CExportSettingsDialog::GetNumber(PaneIDT pane) const
{
    return GetDialog()->FetchPaneByID<LEditText>(pane)->GetValue();
}

void CExportSettingsDialog::SetValue(PaneIDT pane, SInt32 value)
{
    auto* target = GetDialog()->FetchPaneByID<LPane>(pane);
    // Declared outside the if so that the muting lasts until the function returns and still covers
    // SetValue; a pane that is no broadcaster leaves it empty.
    std::optional<StStopBroadcasting> mute;
    if (auto* broadcaster = dynamic_cast<LBroadcaster*>(target))
        mute.emplace(*broadcaster);
    target->SetValue(value);
}

SInt32 CExportSettingsDialog::GetValue(PaneIDT pane) const
{
    return GetDialog()->FetchPaneByID<LPane>(pane)->GetValue();
}

void CExportSettingsDialog::SetColor(PaneIDT swatch, const RGBColor& color)
{
    auto* control = GetDialog()->FetchPaneByID<LGAColorSwatchControl>(swatch);
    StStopBroadcasting mute(*control);
    control->SetSwatchColor(color);
}

RGBColor CExportSettingsDialog::GetColor(PaneIDT swatch) const
{
    return GetDialog()->FetchPaneByID<LGAColorSwatchControl>(swatch)->GetSwatchColor();
}

void CExportSettingsDialog::SetRadio(PaneIDT group, PaneIDT radio)
{
    auto* view = GetDialog()->FetchPaneByID<LRadioGroupView>(group);
    // The muted object is the radio being switched on, not the group whose current radio is set.
    StStopBroadcasting mute(*GetDialog()->FetchPaneByID<LControl>(radio));
    view->SetCurrentRadioID(radio);
}

PaneIDT CExportSettingsDialog::GetRadio(PaneIDT group) const
{
    return GetDialog()->FetchPaneByID<LRadioGroupView>(group)->GetCurrentRadioID();
}

void CExportSettingsDialog::SetQuality(PaneIDT popup, SInt8 quality)
{
    SInt32 item = 2;  // an unknown quality shows as normal
    for (std::size_t i = 0; i < kQualityOfItem.size(); ++i) {
        // Quality 5 sits at index 3 and selects item 4; quality 4 has no item and keeps item 2.
        if (kQualityOfItem[i] == quality)
            item = SInt32(i + 1);
    }
    SetValue(popup, item);
}

SInt8 CExportSettingsDialog::GetQuality(PaneIDT popup) const
{
    const SInt32 item = GetValue(popup);
    // Items count from 1: item 4 reads index 3 and gives 5. A popup with no valid item, such as 0,
    // gives 2.
    return item >= 1 && item <= SInt32(kQualityOfItem.size()) ? kQualityOfItem[std::size_t(item - 1)] : 2;
}

void CExportSettingsDialog::Refuse(SInt16 errorItem, std::initializer_list<std::string_view> values)
{
    Str255 text;
    GetIndString(text, kErrorListID, errorItem);
    std::string message = text.ToString();
    int n = 1;
    for (const std::string_view value : values) {
        // Marks count from 1 in the order of the values: {"1", "120"} puts 1 for "^1" and 120 for
        // "^2". A mark the text lacks is skipped, and only its first occurrence is replaced.
        const std::string mark = "^" + std::to_string(n++);
        if (const auto at = message.find(mark); at != std::string::npos)
            message.replace(at, mark.size(), value);
    }
    CEngineHost::GiveError(Str255(message));
}

bool CExportSettingsDialog::CheckRange(std::initializer_list<SInt32> values, SInt32 min, SInt32 max,
                                       SInt16 errorItem)
{
    // Both bounds are allowed values, and an empty list passes.
    if (std::all_of(values.begin(), values.end(), [min, max](SInt32 v) { return v >= min && v <= max; }))
        return true;
    // The temporary strings live until this call ends, so the views Refuse gets stay valid.
    Refuse(errorItem, {std::to_string(min), std::to_string(max)});
    return false;
}
