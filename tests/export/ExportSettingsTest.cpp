// The settings dialogs of the exports, worked as a user would: they show the options, hand
// back what OK or "Save as Defaults" confirmed, refuse values that cannot work (with a message,
// the old value shown again), and the export then asks for its destination and runs.
#include "tests/export/ExportFixture.h"
#include "tests/export/FakeDesktop.h"

#include "export/CExportHTML.h"
#include "export/CExportJPEG.h"
#include "export/CExportMovie.h"
#include "export/CMovieCompressionDialog.h"
#include "export/CExportSettingsDialog.h"
#include "export/CExportXML.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LEditText.h"
#include "framework/LPeriodical.h"
#include "framework/LRadioGroupView.h"
#include "framework/LPopupButton.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "framework/UModalAlerts.h"
#include "system/UInternetConfig.h"

#include <QAbstractButton>
#include <QGroupBox>

#include <functional>

namespace {

// Plays the user of the open dialog: one step every other dialog pass, each free to type into
// panes and to script the click and the alert answers of the next pass.
class DialogUser : public LPeriodical {
public:
    using Step = std::function<void(LWindow&)>;
    // Has to be constructed before DoSettings or DoExport is called and stay alive until it
    // returns, since the dialog runs inside that call and the steps are played from there.
    explicit DialogUser(std::vector<Step> steps) : mSteps(std::move(steps)) { StartRepeating(); }
    // Runs at most one step a pass. The dialog is looked up again each time, so when a step opens
    // a second dialog the following steps are handed that one, and the first dialog again once the
    // second has closed.
    void SpendTime(const EventRecord&) override
    {
        // Null when the current target is no window; the step then waits for a later pass.
        auto* dialog = dynamic_cast<LWindow*>(LCommander::GetTarget());
        // A pass that takes a scripted click is left to the dialog: the step after a click
        // comes once the click's message has been handled.
        mSkip = !mSkip;
        // The skip flag has already been flipped at this point, and it flips even while no dialog
        // is open. As it starts out true, the first pass is free to run a step.
        if (dialog == nullptr || mNext >= mSteps.size() || mSkip)
            return;
        // The index moves on before the step is called, so a step is never played twice.
        mSteps[mNext++](*dialog);
        if (mNext == mSteps.size())
            StopRepeating();
    }

private:
    // Played in order, each one once.
    std::vector<Step> mSteps;
    // Index of the step to play next; equal to the size of mSteps when the script is done.
    std::size_t mNext = 0;
    // True on the passes that are left to the dialog.
    bool mSkip = true;
};

// Sets the text directly, without key events. The pane must exist in the dialog and be an edit
// field, as in Text below.
void Type(LWindow& dialog, PaneIDT pane, const std::string& text)
{
    dialog.FetchPaneByID<LEditText>(pane)->SetDescriptor(text);
}

std::string Text(LWindow& dialog, PaneIDT pane)
{
    return dialog.FetchPaneByID<LEditText>(pane)->GetDescriptor();
}

// Clicks the button, then gives the answers of what the click brings up (an alert, a chooser).
DialogUser::Step Click(PaneIDT button, const std::function<void()>& answers = {})
{
    // Button and answers are captured by value because the step runs long after Click has
    // returned. The answers are queued in the same pass as the click, so they are ready when the
    // alert or chooser comes up.
    return [button, answers](LWindow&) {
        UModalScript::ClickPane(button);
        if (answers)
            answers();
    };
}

// Answers with the alert's first button. Each click that is expected to be refused needs one such
// answer.
void AnswerOK()
{
    UModalScript::AnswerAlert(1);
}

// The alert that brings the refusals; the tests read its message by this ID.
constexpr ResIDT kStopAlert = 129;

class ExportSettings : public ExportFixture {};

} // namespace

// Two refusals, one "Save as Defaults" and one OK go through a single dialog, which stays open
// until the last click.
TEST_F(ExportSettings, WebPageSettingsRefuseEmptyTablesAndKeepTheOldValues)
{
    HTMLOptions options;
    InitHTMLOptions(options);
    options.title.Assign("Before");
    std::vector<HTMLOptions> stored;
    // The callback collects each set of options the dialog hands out for storing, in order.
    CExportHTML job(mHost.get(), &Set(), options, [&stored](const HTMLOptions& o) { stored.push_back(o); }, nullptr);
    std::string rowsAfterRefusal;
    std::string widthAfterRefusal;
    // The title is typed together with the bad row count and never again. It must survive both
    // refusals, for only the field at fault goes back to its old value.
    DialogUser user({
        [](LWindow& d) {
            EXPECT_EQ(Text(d, 'titl'), "Before");
            EXPECT_EQ(Text(d, 'trow'), "5");
            EXPECT_EQ(d.FetchPaneByID<LPopupButton>('imgq')->GetValue(), 3);
            Type(d, 'trow', "0");
            Type(d, 'titl', "After & more");
        },
        Click(900, AnswerOK),
        [&](LWindow& d) {
            rowsAfterRefusal = Text(d, 'trow');
            // 5000 is above the upper limit of 2048, so the next OK is refused as well.
            Type(d, 'pwid', "5000");
        },
        Click(msg_OK, AnswerOK),
        [&](LWindow& d) {
            widthAfterRefusal = Text(d, 'pwid');
            // The item number is not the stored value: item 4 is kept as quality 5.
            d.FetchPaneByID<LPopupButton>('imgq')->SetValue(4);
            // Saved as a default with 7 columns, then changed to 3 before OK, so that the two
            // stored sets can be told apart.
            Type(d, 'tcol', "7");
        },
        Click(CExportSettingsDialog::msg_SaveDefaults),
        [](LWindow& d) { Type(d, 'tcol', "3"); },
        Click(msg_OK),
    });
    // The steps above are all played inside this call; what they recorded is checked afterwards.
    EXPECT_TRUE(job.DoSettings());
    EXPECT_EQ(rowsAfterRefusal, "5");
    EXPECT_EQ(widthAfterRefusal, "128");
    EXPECT_NE(UModalAlerts::AlertText(kStopAlert).find("from 1 to 2048"), std::string::npos);
    // The two refused clicks must not have stored anything.
    ASSERT_EQ(stored.size(), 2u) << "'save' and OK store the settings";
    EXPECT_EQ(stored[0].columns, 7);
    EXPECT_EQ(stored[1].columns, 3);
    EXPECT_EQ(stored[1].quality, 5) << "the last item is the best quality";
    EXPECT_EQ(stored[1].title.ToString(), "After & more");
    // The job itself goes on with the options OK confirmed, not with those saved as defaults.
    EXPECT_EQ(job.GetOptions(), stored[1]);
}

// An element name with a space and a comment with a double hyphen are each refused once, then
// replaced by values that pass.
TEST_F(ExportSettings, XMLSettingsAcceptOnlyElementNamesAndComments)
{
    XMLOptions options;
    InitXMLOptions(options);
    std::vector<XMLOptions> stored;
    CExportXML job(mHost.get(), &Set(), options, [&stored](const XMLOptions& o) { stored.push_back(o); }, nullptr);
    // Filled in this order: the alert's message, the name shown after the first refusal, the
    // comment shown after the second.
    std::vector<std::string> seen;
    DialogUser user({
        [](LWindow& d) { Type(d, 'fnam', "file name"); },
        Click(msg_OK, AnswerOK),
        [&](LWindow& d) {
            seen.push_back(UModalAlerts::AlertText(kStopAlert));
            seen.push_back(Text(d, 'fnam'));
            // The name is now valid while the comment is not, so the second refusal can only come
            // from the comment. The name is not typed again and has to be kept.
            Type(d, 'fnam', "file-name");
            Type(d, 'cmnt', "done -- twice");
        },
        Click(msg_OK, AnswerOK),
        [&](LWindow& d) {
            seen.push_back(Text(d, 'cmnt'));
            Type(d, 'cmnt', "Made by me");
            Type(d, 'titl', "Bilder");
        },
        Click(msg_OK),
    });
    EXPECT_TRUE(job.DoSettings());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find("“file name” cannot be the name of an XML element"), std::string::npos) << seen[0];
    EXPECT_EQ(seen[1], "filename");
    // The comment was empty when the dialog opened, and the refusal brings that back.
    EXPECT_EQ(seen[2], "");
    // Only the third OK stores; the two refused ones leave no trace.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fileName.ToString(), "file-name");
    // In this dialog the 'titl' field holds the name of the root element.
    EXPECT_EQ(stored[0].rootName.ToString(), "Bilder");
    EXPECT_EQ(stored[0].comment.ToString(), "Made by me");
}

// The smallest sheet is one cell, and its exact size must still be accepted.
TEST_F(ExportSettings, ASheetMustHoldOneCell)
{
    JPEGOptions options;
    InitJPEGOptions(options);
    std::vector<JPEGOptions> stored;
    CExportJPEG job(mHost.get(), &Set(), options, [&stored](const JPEGOptions& o) { stored.push_back(o); }, nullptr);
    std::string heightAfterRefusal;
    DialogUser user({
        [](LWindow& d) { Type(d, 'ghgt', "100"); },   // one cell with a caption is 120 high
        Click(msg_OK, AnswerOK),
        [&](LWindow& d) {
            heightAfterRefusal = Text(d, 'ghgt');
            // Width and height are set to the very limits the message names, 138 and 120, so a
            // check that refused equality would fail here.
            Type(d, 'ghgt', "120");
            Type(d, 'gwid', "138");
        },
        Click(msg_OK),
    });
    EXPECT_TRUE(job.DoSettings());
    // The height goes back to 480, the value the dialog opened with.
    EXPECT_EQ(heightAfterRefusal, "480");
    EXPECT_NE(UModalAlerts::AlertText(kStopAlert).find("at least 138 × 120 pixels"), std::string::npos);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].sheetWidth, 138);
    EXPECT_EQ(stored[0].sheetHeight, 120);
    // The reserved bytes have to come through the dialog still zero.
    EXPECT_EQ(stored[0].reserved, (std::array<UInt8, 64>{}));
}

// Goes from the movie settings into the compression settings and back in one script, so the order
// of the steps decides which dialog each of them works on.
TEST_F(ExportSettings, MovieSettingsAndTheCompressionSettings)
{
    MovieOptions options;
    InitMovieOptions(options);
    std::vector<MovieOptions> stored;
    CExportMovie job(mHost.get(), &Set(), options, [&stored](const MovieOptions& o) { stored.push_back(o); }, nullptr);
    std::string statusBefore;
    std::string rateAfterRefusal;
    std::string depthsOfPNG;
    std::string statusAfter;
    // The click on 'mcad' opens the second dialog. The steps after it get that dialog until its
    // own OK; from there on they get the movie settings again.
    DialogUser user({
        [&](LWindow& d) {
            statusBefore = d.FetchPaneByID<LStaticText>('mcst')->GetDescriptor();
            EXPECT_EQ(Text(d, 'mfps'), "24");
            // Zero frames a second is below the allowed range of 1 to 60.
            Type(d, 'mfps', "0");
        },
        Click(msg_OK, AnswerOK),
        [&](LWindow& d) {
            rateAfterRefusal = Text(d, 'mfps');
            EXPECT_FALSE(d.FetchPaneByID<LPane>('mswi')->IsEnabled()) << "the largest slide's size";
            // Choosing the fixed size must enable the two size fields; the next step checks this
            // before it types into them.
            d.FetchPaneByID<LRadioGroupView>('msgp')->SetCurrentRadioID('msms');
        },
        [&](LWindow& d) {
            EXPECT_TRUE(d.FetchPaneByID<LPane>('mswi')->IsEnabled());
            Type(d, 'mswi', "640");
            Type(d, 'mshi', "360");
        },
        Click('mcad'),
        // The compression settings: PNG first, to see its colours, then H.264 at a high quality.
        [&](LWindow& d) {
            // The list of depths depends on the compressor, so it is read one step later, after
            // the change has been handled.
            d.FetchPaneByID<LPopupButton>('ccod')->SetValue(4);
        },
        [&](LWindow& d) {
            auto* depths = d.FetchPaneByID<LPopupButton>('cdep');
            // Menu items are numbered from 1, and the highest value is the last item. The texts
            // are joined with semicolons so that one comparison checks both content and order.
            for (SInt16 item = 1; item <= depths->GetMaxValue(); ++item)
                depthsOfPNG += depths->GetMenuItemText(item) + ";";
            // Back to H.264, so PNG must leave nothing behind in the stored options.
            d.FetchPaneByID<LPopupButton>('ccod')->SetValue(1);
        },
        [](LWindow& d) { d.FetchPaneByID<LSlider>('cqua')->SetValue(80); },
        Click(msg_OK),
        [&](LWindow& d) {
            // Read in the movie settings again: the status line there has to follow what was
            // confirmed in the second dialog.
            statusAfter = d.FetchPaneByID<LStaticText>('mcst')->GetDescriptor();
            Type(d, 'mtdr', "3");
        },
        Click(msg_OK),
    });
    EXPECT_TRUE(job.DoSettings());
    EXPECT_EQ(statusBefore, "Video codec, 16 bit color, medium quality");
    EXPECT_EQ(rateAfterRefusal, "24");
    EXPECT_NE(UModalAlerts::AlertText(kStopAlert).find("from 1 to 60 frames"), std::string::npos);
    EXPECT_EQ(depthsOfPNG, "Best Depth;Millions of Colours;Millions of Colours+;");
    EXPECT_EQ(statusAfter, "H.264 codec, best depth, high quality");
    ASSERT_EQ(stored.size(), 1u);
    // Mode 2 belongs to the 'msms' radio, the size typed in by the user.
    EXPECT_EQ(stored[0].sizeMode, 2);
    EXPECT_EQ(stored[0].width, 640);
    EXPECT_EQ(stored[0].height, 360);
    EXPECT_EQ(stored[0].transSeconds, 3);
    // The expected quality goes through the dialog's own conversion, so this test does not depend
    // on how the slider's scale maps to stored values.
    EXPECT_EQ(stored[0].spatial, (MovieOptions::Spatial{'avc1', 0, 0, CMovieCompressionDialog::QualityOfSlider(80)}));
    EXPECT_EQ(job.GetOptions(), stored[0]);
}

// What the compression settings show of the quality is what the movie's settings then say:
// a compressor with a quality offers its slider, one that loses nothing shows the best quality
// with nothing to choose, and keeps it so.
TEST_F(ExportSettings, TheCompressionDialogAndTheStatusAgreeOnTheQuality)
{
    // The item is the position in the compressor menu. The text is what the compression settings
    // show beside the slider, the status what the movie settings say afterwards.
    struct Case {
        SInt32 item;
        bool adjustable;
        const char* text;
        const char* status;
    };
    const char* const kLossless = "Best Quality: this compressor loses nothing";
    const Case cases[] = {
        {1, true, "Medium Quality", "H.264 codec, best depth, medium quality"},
        {2, true, "Medium Quality", "Photo-JPEG codec, best depth, medium quality"},
        {3, false, kLossless, "Animation codec, best depth, best quality"},
        {4, false, kLossless, "PNG codec, best depth, best quality"},
        {5, true, "Medium Quality", "Video codec, 16 bit color, medium quality"},
        {6, false, kLossless, "None codec, best depth, best quality"},
    };
    // Each case starts from fresh options and its own job, so no compressor inherits the quality
    // of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MovieOptions options;
        InitMovieOptions(options);
        CExportMovie job(mHost.get(), &Set(), options, nullptr, nullptr);
        // Both flags start as the opposite of what is expected, so a case whose steps were never
        // played fails instead of passing by chance.
        bool groupEnabled = !c.adjustable;
        bool sliderLooksEnabled = !c.adjustable;
        std::string text;
        std::string status;
        DialogUser user({
            Click('mcad'),
            [&](LWindow& d) { d.FetchPaneByID<LPopupButton>('ccod')->SetValue(c.item); },
            [&](LWindow& d) {
                groupEnabled = d.FetchPaneByID<LPane>('cqgp')->IsEnabled();
                // The pane's state and the Qt widget's state are read separately, because a group
                // that is off must also make the slider inside it look off.
                sliderLooksEnabled = d.FetchPaneByID<LSlider>('cqua')->GetWidget()->isEnabled();
                text = d.FetchPaneByID<LStaticText>('cqlv')->GetDescriptor();
            },
            Click(msg_OK),
            [&](LWindow& d) { status = d.FetchPaneByID<LStaticText>('mcst')->GetDescriptor(); },
            Click(msg_Cancel),
        });
        // The compression settings were confirmed but the movie settings are cancelled, so the
        // result is false. The status was read before that.
        EXPECT_FALSE(job.DoSettings());
        EXPECT_EQ(groupEnabled, c.adjustable);
        EXPECT_EQ(sliderLooksEnabled, c.adjustable);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(status, c.status);
    }
}

// The radios a dialog opens with are the stored options, one on in each group, whatever the
// layout has on; the panes that depend on them follow; OK keeps them, and the movie is made
// at the stored size.
TEST_F(ExportSettings, TheDialogsOpenWithTheStoredRadios)
{
    // One radio group: its pane, all the radios in it and the one that must be on.
    struct Group {
        PaneIDT group;
        std::vector<PaneIDT> radios;
        PaneIDT on;
    };
    // Checks each group twice, by the radio the group reports and by the checked state of every
    // button, so two buttons on at once would be noticed. IDs are compared as text to make a
    // failure readable.
    const auto show = [](LWindow& d, const std::vector<Group>& groups) {
        for (const Group& g : groups) {
            SCOPED_TRACE(FourCCToString(g.group));
            EXPECT_EQ(FourCCToString(d.FetchPaneByID<LRadioGroupView>(g.group)->GetCurrentRadioID()),
                      FourCCToString(g.on));
            for (const PaneIDT radio : g.radios) {
                // The cast holds only for panes whose widget is a Qt button, so just radios may be
                // listed in a group.
                auto* button = static_cast<QAbstractButton*>(d.FetchPaneByID<LPane>(radio)->GetWidget());
                EXPECT_EQ(button->isChecked(), radio == g.on) << FourCCToString(radio);
            }
        }
    };
    // Clicks the Qt button itself, so the change takes the same way as a user's click instead of
    // being set in the group.
    const auto clickRadio = [](LWindow& d, PaneIDT radio) {
        static_cast<QAbstractButton*>(d.FetchPaneByID<LPane>(radio)->GetWidget())->click();
    };
    // True only when both fields are enabled.
    const auto sizeEnabled = [](LWindow& d) {
        return d.FetchPaneByID<LPane>('mswi')->IsEnabled() && d.FetchPaneByID<LPane>('mshi')->IsEnabled();
    };
    const std::vector<PaneIDT> sizes{'msli', 'msms'};
    const std::vector<PaneIDT> fits{'mfcr', 'mfrs', 'mfst'};
    // The first and the last of the three fit modes, so at least one of them differs from whatever
    // radio the layout has on.
    for (const SInt8 fitMode : {1, 3}) {
        MovieOptions options;
        InitMovieOptions(options);
        options.sizeMode = 2;
        options.width = 1280;
        options.height = 720;
        options.fitMode = fitMode;
        std::vector<MovieOptions> stored;
        CExportMovie job(mHost.get(), &Set(), options, [&stored](const MovieOptions& o) { stored.push_back(o); },
                         nullptr);
        const PaneIDT fit = fitMode == 1 ? 'mfcr' : 'mfst';
        DialogUser user({
            [&](LWindow& d) {
                show(d, {{'msgp', sizes, 'msms'}, {'mfgp', fits, fit}});
                EXPECT_TRUE(sizeEnabled(d));
                // Switching to the other radio and back shows that the size fields follow in both
                // directions, and that 1280 and 720 outlast being disabled.
                clickRadio(d, 'msli');
            },
            [&](LWindow& d) {
                show(d, {{'msgp', sizes, 'msli'}});
                EXPECT_FALSE(sizeEnabled(d));
                clickRadio(d, 'msms');
            },
            [&](LWindow& d) {
                show(d, {{'msgp', sizes, 'msms'}});
                EXPECT_TRUE(sizeEnabled(d));
            },
            Click(msg_OK),
        });
        EXPECT_TRUE(job.DoSettings());
        ASSERT_EQ(stored.size(), 1u);
        // The whole record is compared: opening the dialog and confirming it must change nothing.
        EXPECT_EQ(stored[0], options);
        // A Rect lists top, left, bottom, right, so 1280 x 720 has the height before the width.
        EXPECT_EQ(job.MovieRect(), (Rect{0, 0, 720, 1280}));
    }
    // A desktop with a second browser, so that the second choice can be made.
    FakeDesktop desktop;
    desktop.Entry("one.desktop", "Name=One\nMimeType=x-scheme-handler/http;\nExec=one %u\n");
    desktop.Entry("two.desktop", "Name=Two\nMimeType=x-scheme-handler/http;\nExec=two %u\n");
    HTMLOptions web;
    InitHTMLOptions(web);
    // First extension and second browser, so one group opens on its first radio and the other on
    // its second.
    web.extension = 1;
    web.browser = 2;
    std::vector<HTMLOptions> stored;
    CExportHTML job(mHost.get(), &Set(), web, [&stored](const HTMLOptions& o) { stored.push_back(o); }, nullptr);
    DialogUser user({
        [&](LWindow& d) { show(d, {{'extg', {'ext1', 'ext2'}, 'ext1'}, {'brwg', {'brw1', 'brw2'}, 'brw2'}}); },
        Click(msg_OK),
    });
    EXPECT_TRUE(job.DoSettings());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], web);
}

// The two browser choices are the desktop's default browser and another one, by the names of
// their entries; without another, the second cannot be chosen and the default is.
TEST_F(ExportSettings, TheBrowserChoicesAreThisDesktopsBrowsers)
{
    // The first case has a default that is neither first by name nor first written, and Alpha, not
    // Bravo, becomes the other choice. The second has no default set, and Alpha takes the first
    // place. The last two leave the second choice without a browser.
    const struct {
        std::vector<std::pair<std::string, std::string>> entries;   // ID, Name
        std::string defaultID;
        std::string first, second;
        bool secondEnabled;
        PaneIDT shown;   // with the second browser stored
    } kCases[] = {
        {{{"b.desktop", "Bravo Browser"}, {"a.desktop", "Alpha Browser"}, {"c.desktop", "Charlie Browser"}},
         "c.desktop", "Charlie Browser", "Alpha Browser", true, 'brw2'},
        {{{"b.desktop", "Bravo Browser"}, {"a.desktop", "Alpha Browser"}}, "", "Alpha Browser", "Bravo Browser", true, 'brw2'},
        {{{"a.desktop", "Alpha Browser"}}, "a.desktop", "Alpha Browser", "Other web browser", false, 'brw1'},
        {{}, "", "Default web browser", "Other web browser", false, 'brw1'},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        // Made anew for each case and before the dialog opens, so the entries of one case are gone
        // in the next.
        FakeDesktop desktop(c.defaultID);
        for (const auto& [id, name] : c.entries)
            desktop.Entry(id, "Name=" + name + "\nMimeType=x-scheme-handler/http;\nExec=browse %u\n");
        HTMLOptions web;
        InitHTMLOptions(web);
        // The second browser is stored in every case, also where there is none; the dialog must
        // then fall back to the first.
        web.browser = 2;
        CExportHTML job(mHost.get(), &Set(), web, nullptr, nullptr);
        DialogUser user({
            [&](LWindow& d) {
                EXPECT_EQ(d.FetchPaneByID<LPane>('brw1')->GetDescriptor(), c.first);
                EXPECT_EQ(d.FetchPaneByID<LPane>('brw2')->GetDescriptor(), c.second);
                EXPECT_TRUE(d.FetchPaneByID<LPane>('brw1')->IsEnabled());
                EXPECT_EQ(d.FetchPaneByID<LPane>('brw2')->IsEnabled(), c.secondEnabled);
                EXPECT_EQ(d.FetchPaneByID<LRadioGroupView>('brwg')->GetCurrentRadioID(), c.shown);
            },
            Click(msg_OK),
        });
        EXPECT_TRUE(job.DoSettings());
        // OK writes back what was shown, so where no second browser exists the stored 2 turns into
        // 1.
        EXPECT_EQ(job.GetOptions().browser, c.shown == 'brw1' ? 1 : 2);
    }
}

// The name, size and dimension lines are on offer only while the information is shown, in the
// web pages' and the contact sheets' settings alike.
TEST_F(ExportSettings, InformationLinesFollowTheirBox)
{
    // Gives one word for each of the three lines. "mixed" means the pane and its Qt widget
    // disagree, which matches none of the expected texts.
    const auto lines = [](LWindow& d) {
        std::string states;
        for (const PaneIDT pane : {'inam', 'ifsz', 'idmn'}) {
            const bool enabled = d.FetchPaneByID<LPane>(pane)->IsEnabled();
            const bool widget = d.FetchPaneByID<LPane>(pane)->GetWidget()->isEnabled();
            states += enabled && widget ? "on " : !enabled && !widget ? "off " : "mixed ";
        }
        return states;
    };
    const auto toggle = [](LWindow& d) {
        // The ID is four characters long, and the trailing space is one of them.
        auto* box = d.FetchPaneByID<LCheckBoxGroupBox>('cii ');
        // Flips the Qt box, taking the new state from the pane's present value, so the same helper
        // switches on and off.
        static_cast<QGroupBox*>(box->GetWidget())->setChecked(box->GetValue() == 0);
    };
    std::vector<std::string> seen;
    // Builds a fresh script for each dialog, as a DialogUser takes its steps over and plays them
    // once.
    const auto user = [&] {
        return std::vector<DialogUser::Step>{
            [&](LWindow& d) {
                seen.push_back(lines(d));
                toggle(d);
            },
            [&](LWindow& d) {
                seen.push_back(lines(d));
                toggle(d);
            },
            [&](LWindow& d) { seen.push_back(lines(d)); },
            Click(msg_Cancel),
        };
    };
    // The box starts off, is switched on and then off again; all three lines must follow each
    // time.
    const std::vector<std::string> expected{"off off off ", "on on on ", "off off off "};
    // Takes any export job, also a temporary one, which lives until the call is over. The list is
    // emptied first, so the second dialog's states are not added to the first's.
    const auto shown = [&](auto&& job) {
        seen.clear();
        DialogUser steps(user());
        // The script ends with Cancel, hence the false.
        EXPECT_FALSE(job.DoSettings());
        return seen;
    };
    HTMLOptions web;
    InitHTMLOptions(web);
    web.showInfo = false;
    EXPECT_EQ(shown(CExportHTML(mHost.get(), &Set(), web, nullptr, nullptr)), expected) << "web pages";
    JPEGOptions sheets;
    InitJPEGOptions(sheets);
    sheets.showInfo = false;
    EXPECT_EQ(shown(CExportJPEG(mHost.get(), &Set(), sheets, nullptr, nullptr)), expected) << "contact sheets";
}

// The whole command: settings, folder, pages, and the first page in the browser.
TEST_F(ExportSettings, AnExportRunsFromItsDialogToTheBrowser)
{
    // One small picture is enough to give the export a page to write.
    AddPicture("pics/a.jpg", 40, 30);
    HTMLOptions options;
    InitHTMLOptions(options);
    std::vector<std::string> opened;
    UInternetConfig::SetLauncher([&opened](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    {
        CExportHTML job(mHost.get(), &Set(), options, nullptr, nullptr);
        // Cancelled in the settings: no folder is asked for.
        DialogUser user({Click(msg_Cancel)});
        EXPECT_FALSE(job.DoExport());
    }
    {
        CExportHTML job(mHost.get(), &Set(), options, nullptr, nullptr);
        // Settings confirmed, then the folder chooser is cancelled, which must end the export just
        // the same.
        DialogUser user({Click(msg_OK, [] { UModalScript::Cancel(); })});
        EXPECT_FALSE(job.DoExport());
    }
    // Checked before the successful run, which writes this very page.
    EXPECT_FALSE(fs::exists(mFolder / "site/index.html"));
    const FSSpec site = Folder("site");
    {
        CExportHTML job(mHost.get(), &Set(), options, nullptr, nullptr);
        // The chooser's answer is queued along with the click on OK, since the chooser opens as
        // soon as the settings close.
        DialogUser user({Click(msg_OK, [&site] { UModalScript::ChooseFile(site); })});
        EXPECT_TRUE(job.DoExport());
    }
    // The launcher holds a reference to the local list, so it has to be taken out before the test
    // returns.
    UInternetConfig::SetLauncher(nullptr);
    EXPECT_TRUE(fs::exists(mFolder / "site/index.html"));
    // The movie the same way: settings, then the file.
    {
        MovieOptions movie;
        InitMovieOptions(movie);
        CExportMovie job(mHost.get(), &Set(), movie, nullptr, nullptr);
        FSSpec file;
        // The movie does not exist yet; the spec only names where it is to be written.
        FSpFromPath(mFolder / "site/Slide Show.mov", file);
        DialogUser user({Click(msg_OK, [&file] { UModalScript::ChooseFile(file); })});
        EXPECT_TRUE(job.DoExport());
    }
    // "rpza" is FFmpeg's name for Apple's Video codec, which the default movie settings use.
    EXPECT_EQ(RunFFprobe({"-select_streams", "v:0", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                          (mFolder / "site/Slide Show.mov").string()}),
              "rpza\n");
    // Exactly one address: neither of the two cancelled exports opened a page.
    EXPECT_EQ(opened, std::vector<std::string>{"file://" + (mFolder / "site/index.html").string()});
    // After five dialogs and choosers, cancelled or confirmed, no dialog handler may be left
    // running.
    EXPECT_FALSE(StDialogHandler::IsRunning());
}
