// The settings dialog of an export: built from its layout, filled from the job's options, and
// run until OK or Cancel. OK and 'save' hand the panes to the job, which stores them as the
// defaults; 'save' keeps the dialog open. A value the job refuses is reported, its pane shows
// the old value again, and the dialog stays open.
#pragma once

#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "toolbox/MacTypes.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CExportSettingsDialog {
public:
    // The message of the button that stores the settings as the defaults.
    static constexpr MessageT msg_SaveDefaults = 'save';

    CExportSettingsDialog(ResIDT layoutID, LCommander* super);

    LWindow* GetDialog() const { return mHandler.GetDialog(); }

    // Panes that count only while a condition holds (a radio chosen, a box checked): enabled
    // as it holds when the dialog runs and again after each of its messages.
    void EnableWhile(std::initializer_list<PaneIDT> panes, std::function<bool()> condition);

    // Runs the dialog. take reads the panes into the job's options and stores them; it
    // returns false when it refused a value. other gets the messages of the dialog's other
    // buttons. True when the dialog ended with OK.
    Boolean Run(const std::function<Boolean()>& take, const std::function<void(MessageT)>& other = {});

    // Writing panes never broadcasts; reading returns what the pane shows.
    void SetText(PaneIDT pane, std::string_view text);
    std::string GetText(PaneIDT pane) const;
    // A static text's words.
    void SetCaption(PaneIDT pane, std::string_view text);
    void SetNumber(PaneIDT pane, SInt32 value);
    SInt32 GetNumber(PaneIDT pane) const;
    // Check boxes, check-box group boxes and popups.
    void SetValue(PaneIDT pane, SInt32 value);
    SInt32 GetValue(PaneIDT pane) const;
    void SetColor(PaneIDT swatch, const RGBColor& color);
    RGBColor GetColor(PaneIDT swatch) const;
    void SetRadio(PaneIDT group, PaneIDT radio);
    PaneIDT GetRadio(PaneIDT group) const;
    // The JPEG quality popup: its items stand for the qualities 1, 2, 3 and 5.
    void SetQuality(PaneIDT popup, SInt8 quality);
    SInt8 GetQuality(PaneIDT popup) const;

    // Tells the user why a value was refused: item of the error list, "^1", "^2", ... replaced
    // by the values in order.
    static void Refuse(SInt16 errorItem, std::initializer_list<std::string_view> values = {});
    // True when every number lies in [min, max]; otherwise refuses them with the error item
    // and the range.
    static bool CheckRange(std::initializer_list<SInt32> values, SInt32 min, SInt32 max, SInt16 errorItem);

private:
    struct Dependents {
        std::vector<PaneIDT> panes;
        std::function<bool()> condition;
    };
    void EnableDependents() const;

    mutable StDialogHandler mHandler;
    std::vector<Dependents> mDependents;
};
