// The effect components and their standard parameter dialog, driven as a transition drives
// them: open the component, get its parameter list, open the dialog on a
// container, work its controls, confirm or cancel, take the values, dismiss.
#include "EffectsTestSupport.h"

#include "effects/EffectComponents.h"
#include "effects/EffectParameterDialog.h"
#include "effects/EffectPreviewView.h"
#include "toolbox/ByteOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace EffectsTest;

namespace {

// Holds one component, its parameter list, the container being edited and the open dialog.
// Teardown goes from the dialog back to the component, because the dismiss call still needs the
// component instance. A test that dismisses the dialog or closes the component itself must null
// the matching member, or TearDown does it a second time.
class ParameterDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QTNewAtomContainer(&mParams), noErr);
    }
    void TearDown() override
    {
        if (mDialog)
            ImageCodecDismissStandardParameterDialog(mComponent, mDialog);
        if (mComponent)
            CloseComponent(mComponent);
        QTDisposeAtomContainer(mList);
        QTDisposeAtomContainer(mParams);
    }

    // Opens the dialog of the effect on parameters written as the transition writes them:
    // without a 'what' atom.
    void Open(const EffectParameters& params)
    {
        // ASSERT_EQ returns from the function it stands in, so Open has to be void and stops at
        // the first call that fails. The order is fixed by the arguments: the list comes from the
        // component, and the dialog needs component, list and filled container.
        ASSERT_EQ(OpenADefaultComponent(decompressorComponentType, params.type, &mComponent), noErr);
        ASSERT_EQ(ImageCodecGetParameterList(mComponent, &mList), noErr);
        ASSERT_EQ(WriteEffectParameters(mParams, params), noErr);
        // With 'what' gone the container no longer says which effect it belongs to, so a 'what'
        // found after confirming must have been written by the dialog code.
        QTRemoveAtom(mParams, QTFindChildByIndex(mParams, kParentAtomIsContainer, kEffectWhatAtom, 1, nullptr));
        ASSERT_EQ(ImageCodecCreateStandardParameterDialog(mComponent, mList, mParams, 0, nullptr, 0, &mDialog), noErr);
        ASSERT_NE(mDialog, nullptr);
    }

    // Lets Qt deliver pending clicks and closes, then asks with an empty event. The answer is
    // noErr while the dialog is still open, codecParameterDialogConfirm after OK and
    // userCanceledErr once it has been closed or destroyed.
    OSErr Ask()
    {
        Pump();
        const EventRecord nothing;
        return ImageCodecIsStandardParameterDialogEvent(mComponent, &nothing, mDialog);
    }

    // Controls are found by object name, which is the atom's four characters, with "-end" added
    // for the end value of a changing parameter: "widt", but "pcnt-end". A missing control is
    // reported under its name and comes back as null.
    template <typename T>
    T* Control(const char* name)
    {
        T* control = mDialog->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Reads the container's bytes in place, so the result is what it holds at the moment of the
    // call.
    EffectParameters Stored() const
    {
        return ReadEffectParameters(QTAtomReader(mParams->bytes.data(), Size(mParams->bytes.size())),
                                    kParentAtomIsContainer, 'xxxx');
    }

    ComponentInstance mComponent = nullptr;
    QTAtomContainer mList = nullptr;
    QTAtomContainer mParams = nullptr;
    QTParameterDialog mDialog = nullptr;
};

TEST(EffectComponentsList, HasOneComponentPerEffectType)
{
    ComponentDescription looking;
    // The subtype stays unset, which matches any subtype. Passing the component last found
    // continues the search behind it, until null ends the loop.
    looking.componentType = decompressorComponentType;
    int count = 0;
    for (Component c = FindNextComponent(nullptr, &looking); c; c = FindNextComponent(c, &looking))
        ++count;
    // Adding or removing an effect component changes this number.
    EXPECT_EQ(count, 11);
    looking.componentSubType = kZoomEffect;
    ASSERT_NE(FindNextComponent(nullptr, &looking), nullptr);
    EXPECT_EQ(FindNextComponent(nullptr, &looking)->type, kZoomEffect);
    ComponentInstance ci = nullptr;
    // A subtype no component has must fail and leave the instance null, so a caller can't go on
    // with a stale one.
    EXPECT_EQ(OpenADefaultComponent(decompressorComponentType, 'cvtp', &ci), paramErr);
    EXPECT_EQ(ci, nullptr);
}

TEST_F(ParameterDialog, ListsTheEffectsParametersInOrder)
{
    // Needs no dialog and so does not go through Open, but it fills the same members, which leaves
    // the closing to TearDown.
    ASSERT_EQ(OpenADefaultComponent(decompressorComponentType, kEdgeWipeEffect, &mComponent), noErr);
    ASSERT_EQ(ImageCodecGetParameterList(mComponent, &mList), noErr);
    std::vector<OSType> listed;
    // Atom indexes start at 1, and the lookup gives 0 past the last entry, which ends the loop.
    for (SInt16 i = 1; QTAtom a = QTFindChildByIndex(mList, kParentAtomIsContainer, kParameterListEntryAtom, i, nullptr); ++i) {
        UInt8 type[4];
        ASSERT_EQ(QTCopyAtomDataToPtr(mList, a, false, 4, type, nullptr), noErr);
        // The entry's data is four raw bytes; LoadU32 joins them into a number that compares equal
        // to a literal such as 'pcnt'.
        listed.push_back(LoadU32(type));
    }
    EXPECT_EQ(listed, (std::vector<OSType>{'pcnt', 'wpID', 'soft', 'widt', 'bclr', 'hori', 'vert'}));
}

TEST_F(ParameterDialog, ConfirmedChoicesAreWrittenWithTheEffectType)
{
    EffectParameters params = EffectParameters::Defaults(kIrisWipeEffect);
    // Set before opening, so that finding 119 in the combo box shows the dialog starts from the
    // container's values.
    params.wipeID = 119;
    Open(params);
    EXPECT_TRUE(mDialog->isVisible());
    EXPECT_EQ(GetOpenStandardParameterDialog(), mDialog);
    EXPECT_EQ(Ask(), noErr);
    // One dialog at a time.
    QTParameterDialog second = nullptr;
    EXPECT_EQ(ImageCodecCreateStandardParameterDialog(mComponent, mList, mParams, 0, nullptr, 0, &second), paramErr);

    auto* wipe = Control<QComboBox>("wpID");
    ASSERT_NE(wipe, nullptr);
    EXPECT_EQ(wipe->currentData().toInt(), 119);
    // The item is looked up by the wipe ID it carries, not by position, so the test does not
    // depend on the order of the list.
    wipe->setCurrentIndex(wipe->findData(128));
    Control<QDoubleSpinBox>("widt")->setValue(4);
    Control<QCheckBox>("soft")->setChecked(true);
    // Percentages are shown from 0 to 100 but stored as fractions: 80 here is read back as 0.8
    // below.
    Control<QDoubleSpinBox>("pcnt-end")->setValue(80);
    Control<QDoubleSpinBox>("hori")->setValue(2);
    // The preview plays what the controls say.
    EffectPreviewView* preview = mDialog->GetPreview();
    // The frames at the start and halfway must differ, or the preview is not running the effect at
    // all.
    const QImage start = preview->RenderAt(0);
    EXPECT_NE(preview->RenderAt(0.5), start);

    // The order is the caller's: the click ends the user's part, Ask reports it, the confirm
    // action takes the values, and only then is the container read.
    mDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(Ask(), codecParameterDialogConfirm);
    EXPECT_EQ(ImageCodecStandardParameterDialogDoAction(mComponent, mDialog, pdActionConfirmDialog, nullptr), noErr);
    const EffectParameters stored = Stored();
    EXPECT_EQ(stored.type, kIrisWipeEffect); // 'what' written, so the container reads back
    EXPECT_EQ(stored.wipeID, 128);
    EXPECT_EQ(stored.borderWidth, 4);
    EXPECT_TRUE(stored.softEdge);
    EXPECT_EQ(stored.horizontalRepeat, 2);
    EXPECT_EQ(stored.percent.start, 0);
    // 0.8 times 65536 is 52428.8, which a Fixed cannot hold; rounding it down or up to a whole
    // number stays within one part in 65536.
    EXPECT_NEAR(stored.percent.end, 0.8, 1.0 / 65536); // as a Fixed number

    EXPECT_EQ(ImageCodecDismissStandardParameterDialog(mComponent, mDialog), noErr);
    mDialog = nullptr;
    EXPECT_EQ(GetOpenStandardParameterDialog(), nullptr);
}

TEST_F(ParameterDialog, CancelledChoicesLeaveTheContainerAlone)
{
    EffectParameters params = EffectParameters::Defaults(kHSLBalanceEffect);
    params.hue = {0, 30};
    Open(params);
    // A copy of all the bytes, so the comparison at the end also catches a 'what' atom added on
    // cancel, not just a changed hue.
    const std::vector<UInt8> before = mParams->bytes;
    Control<QDoubleSpinBox>("hmul-end")->setValue(-90);
    EXPECT_EQ(mDialog->GetParameters().hue, (EffectTween{0, -90})); // only the end: the change starts from none
    // Closing the window does not end the session: Ask still answers for mDialog, and TearDown
    // still dismisses it.
    mDialog->close(); // the close box cancels
    EXPECT_EQ(Ask(), userCanceledErr);
    EXPECT_EQ(mParams->bytes, before);
}

TEST_F(ParameterDialog, ClosingTheComponentClosesItsDialog)
{
    Open(EffectParameters::Defaults(kCrossFadeEffect));
    EXPECT_EQ(CloseComponent(mComponent), noErr);
    // Both are gone with the component; left set, they would make TearDown dismiss and close them
    // again.
    mComponent = nullptr;
    mDialog = nullptr;
    EXPECT_EQ(GetOpenStandardParameterDialog(), nullptr);
}

TEST_F(ParameterDialog, ADialogGoneWithTheWindowItWasOpenedOverCountsAsCancelled)
{
    // A shown and activated window gives the dialog something to be opened over, though the
    // platform may not make it the active one.
    auto* window = new QWidget;
    window->show();
    window->activateWindow();
    Pump();
    Open(EffectParameters::Defaults(kZoomEffect));
    // Either way the dialog is destroyed without the component calls being told: Qt deletes
    // children with their parent, and if the window did not become the parent the test deletes
    // both.
    if (mDialog->parentWidget() == window)
        delete window; // it takes the dialog along
    else
        delete mDialog, delete window;
    // From here mDialog is the address of a destroyed object and serves only to name the session.
    // Confirming it fails, as there are no controls left to read, while dismissing still succeeds
    // and clears the record of the open dialog.
    EXPECT_EQ(Ask(), userCanceledErr);
    EXPECT_EQ(ImageCodecStandardParameterDialogDoAction(mComponent, mDialog, pdActionConfirmDialog, nullptr), paramErr);
    EXPECT_EQ(ImageCodecDismissStandardParameterDialog(mComponent, mDialog), noErr);
    mDialog = nullptr;
    EXPECT_EQ(GetOpenStandardParameterDialog(), nullptr);
}

TEST(ParameterDialogControls, EveryParameterOfEveryEffectHasItsControl)
{
    for (const EffectKernel* kernel : EffectKernels()) {
        EffectParameterDialog dialog(kernel->name, EffectParameterAtoms(kernel->type),
                                     EffectParameters::Defaults(kernel->type), nullptr);
        for (const EffectParameterInfo& info : EffectParameterAtoms(kernel->type)) {
            const QString name = QString::fromStdString(FourCCToString(info.atom));
            // A parameter that changes over time has its control under the "-end" name, the others
            // under the plain one. Searching for QWidget accepts any kind of control.
            const bool found = dialog.findChild<QWidget*>(name) || dialog.findChild<QWidget*>(name + "-end");
            EXPECT_TRUE(found) << kernel->name << " " << name.toStdString();
        }
    }
}

// Not a check: with SLIDARA_EFFECTS_SHOTS_DIR set, saves pictures of the dialog of a few
// effects, halfway through their preview.
TEST(ParameterDialogControls, Pictures)
{
    const char* dir = std::getenv("SLIDARA_EFFECTS_SHOTS_DIR");
    if (dir == nullptr)
        GTEST_SKIP() << "SLIDARA_EFFECTS_SHOTS_DIR is not set";
    const std::pair<OSType, SInt32> shown[] = {{kIrisWipeEffect, 128}, {kZoomEffect, 0}, {kHSLBalanceEffect, 0},
                                               {kSlideEffect, 0}};
    for (const auto& [type, wipe] : shown) {
        EffectParameters p = EffectParameters::Defaults(type);
        p.wipeID = wipe;
        p.hue = {0, 50};
        p.borderWidth = 6;
        p.borderColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
        EffectParameterDialog dialog(FindEffectKernel(type)->name, EffectParameterAtoms(type), p, nullptr);
        dialog.show();
        // On a real screen the window manager frames it first; the preview keeps playing.
        QElapsedTimer shown;
        shown.start();
        // Offscreen the limit is 0 and the elapsed time is never below it, so the loop is skipped;
        // elsewhere events run for 1.2 seconds.
        while (shown.elapsed() < (QGuiApplication::platformName() == "offscreen" ? 0 : 1200))
            Pump();
        // The preview may have moved on while events ran, so the halfway frame is rendered just
        // before the picture is taken.
        dialog.GetPreview()->RenderAt(0.5);
        Pump();
        const std::filesystem::path out = std::filesystem::path(dir) / ("dialog-" + FourCCToString(type) + ".png");
        std::filesystem::create_directories(out.parent_path());
        EXPECT_TRUE(dialog.grab().save(QString::fromStdString(out.string())));
        if (QGuiApplication::platformName() != "offscreen") {
            const auto screen = std::filesystem::path(dir) / ("screen-dialog-" + FourCCToString(type) + ".png");
            // Window 0 means the whole screen, so this picture includes the window frame, which
            // grab() leaves out.
            EXPECT_TRUE(dialog.screen()->grabWindow(0).save(QString::fromStdString(screen.string())));
        }
    }
}

} // namespace
