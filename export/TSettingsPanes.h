// What every export job's settings share: one table per job of the panes of its settings dialog
// and the fields of its options they show, and the run of the dialog. The dialog shows the
// job's options through the table; OK and 'save' run the job's check (a refused value keeps the
// dialog open), then its GetCurrentSettings, which reads the table's panes into its options,
// and hand the options to whoever keeps the defaults.
#pragma once

#include "export/CExportSettingsDialog.h"
#include "toolbox/PString.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class Options>
class TSettingsPanes {
public:
    // One pane: how it shows its field and how its field is read back.
    struct Pane {
        std::function<void(CExportSettingsDialog&, const Options&)> show;
        std::function<void(const CExportSettingsDialog&, Options&)> read;
    };

    TSettingsPanes(std::initializer_list<Pane> panes) : mPanes(panes) {}
    explicit TSettingsPanes(std::vector<Pane> panes) : mPanes(std::move(panes)) {}

    void Show(CExportSettingsDialog& dialog, const Options& options) const
    {
        for (const Pane& pane : mPanes)
            pane.show(dialog, options);
    }
    // Reads every pane's field into the options; the fields of no pane stay as they are.
    void Read(const CExportSettingsDialog& dialog, Options& options) const
    {
        for (const Pane& pane : mPanes)
            pane.read(dialog, options);
    }

    // An edit text of a stored string.
    template <class String>
    static Pane Text(PaneIDT id, String Options::*field)
    {
        return {[=](CExportSettingsDialog& d, const Options& o) { d.SetText(id, (o.*field).ToString()); },
                [=](const CExportSettingsDialog& d, Options& o) { (o.*field).Assign(d.GetText(id)); }};
    }
    // An edit text of a number, clamped to its field: a coordinate for 16 bits.
    template <class Int>
    static Pane Number(PaneIDT id, Int Options::*field)
    {
        return {[=](CExportSettingsDialog& d, const Options& o) { d.SetNumber(id, o.*field); },
                [=](const CExportSettingsDialog& d, Options& o) {
                    const SInt32 typed = d.GetNumber(id);
                    if constexpr (std::is_same_v<Int, SInt16>)
                        o.*field = ClampCoordinate(typed);
                    else
                        o.*field = Int(std::clamp<SInt32>(typed, std::numeric_limits<Int>::min(),
                                                          std::numeric_limits<Int>::max()));
                }};
    }
    // A check box or check-box group box.
    static Pane Check(PaneIDT id, Boolean Options::*field)
    {
        return {[=](CExportSettingsDialog& d, const Options& o) { d.SetValue(id, o.*field); },
                [=](const CExportSettingsDialog& d, Options& o) { o.*field = d.GetValue(id) != 0; }};
    }
    static Pane Color(PaneIDT id, RGBColor Options::*field)
    {
        return {[=](CExportSettingsDialog& d, const Options& o) { d.SetColor(id, o.*field); },
                [=](const CExportSettingsDialog& d, Options& o) { o.*field = d.GetColor(id); }};
    }
    static Pane Quality(PaneIDT id, SInt8 Options::*field)
    {
        return {[=](CExportSettingsDialog& d, const Options& o) { d.SetQuality(id, o.*field); },
                [=](const CExportSettingsDialog& d, Options& o) { o.*field = d.GetQuality(id); }};
    }
    // A radio group: each value with its radio button; the last pair stands for every other
    // value and every other button.
    static Pane Radio(PaneIDT group, SInt8 Options::*field, std::vector<std::pair<SInt8, PaneIDT>> choices)
    {
        return {[=](CExportSettingsDialog& d, const Options& o) {
                    const auto chosen = std::find_if(choices.begin(), choices.end() - 1,
                                                     [&](const auto& c) { return c.first == o.*field; });
                    d.SetRadio(group, chosen->second);
                },
                [=](const CExportSettingsDialog& d, Options& o) {
                    const PaneIDT radio = d.GetRadio(group);
                    const auto chosen = std::find_if(choices.begin(), choices.end() - 1,
                                                     [&](const auto& c) { return c.second == radio; });
                    o.*field = chosen->first;
                }};
    }

private:
    std::vector<Pane> mPanes;
};

// One run of a job's settings dialog.
template <class Options>
struct TJobSettings {
    ResIDT layoutID;
    LCommander* super;
    const TSettingsPanes<Options>& panes;
    Options& options;                            // the job's copy
    CExportSettingsDialog*& openDialog;          // the job's look at the dialog while it is open
    std::function<void(const Options&)> store;   // keeps the confirmed options as the defaults
    std::function<void()> getCurrentSettings;    // the job's: reads the panes into its options
    std::function<void(CExportSettingsDialog&)> prepare = {};      // after the panes are shown
    std::function<Boolean(CExportSettingsDialog&)> check = {};     // false: a value was refused
    std::function<void(MessageT)> other = {};                      // the other buttons' messages

    // True when the dialog ended with OK.
    Boolean Run() const
    {
        CExportSettingsDialog dialog(layoutID, super);
        panes.Show(dialog, options);
        openDialog = &dialog;
        const struct Closed {
            CExportSettingsDialog*& open;
            ~Closed() { open = nullptr; }
        } closed{openDialog};
        if (prepare)
            prepare(dialog);
        return dialog.Run(
            [this, &dialog]() -> Boolean {
                if (check && !check(dialog))
                    return false;
                getCurrentSettings();
                if (store)
                    store(options);
                return true;
            },
            other);
    }
};

// The name, size and dimension lines of the web pages and the contact sheets count only while
// the information is shown at all.
inline void EnableInformationLines(CExportSettingsDialog& dialog)
{
    dialog.EnableWhile({'inam', 'ifsz', 'idmn'}, [&dialog] { return dialog.GetValue('cii ') != 0; });
}
