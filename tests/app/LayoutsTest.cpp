// Every window layout of the application's resource file builds with the classes the
// application registers, and holds each pane the code fetches, with the class it is cast to
// (the panes of a multi-panel view's panels too: the option palette makes them all).
#include "app/CBGMListView.h"
#include "app/CBorderView.h"
#include "app/CNudgeControl.h"
#include "app/CPictFrameView.h"
#include "app/CPreviewView.h"
#include "app/CRecentSetsListView.h"
#include "app/CScalePanelView.h"
#include "app/CSlidaraApp.h"
#include "app/CSlidaraWindow.h"
#include "app/CSortPanelView.h"
#include "app/CSplashView.h"
#include "app/CTextPosControl.h"
#include "app/CTextStyleGroupView.h"
#include "app/CTextStyleListView.h"
#include "app/CThumbListView.h"
#include "app/CTransListView.h"
#include "export/CHandoutPreviewView.h"

#include "engine/CSlideControllerView.h"
#include "engine/CSlideControllerWindow.h"
#include "engine/CSlideShowPreviewView.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "engine/CSlideWindow.h"
#include "framework/LBevelButton.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LDisclosureTriangle.h"
#include "framework/LControl.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LImageWell.h"
#include "framework/LLayoutData.h"
#include "framework/LMultiPanelView.h"
#include "framework/LPictureControl.h"
#include "framework/LPlaceHolder.h"
#include "framework/LPopupButton.h"
#include "framework/LPrintout.h"
#include "framework/LProgressBar.h"
#include "framework/LPushButton.h"
#include "framework/LRadioButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/LTabsControl.h"
#include "framework/LTextGroupBox.h"
#include "framework/LWindow.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// True for T and for classes derived from it, so a row may name a base such as LControl or LView
// when the code needs no more than that. A null pane gives false. Being a plain function for each
// T, its address can be stored in the table.
template <class T>
bool Is(LPane* pane)
{
    return dynamic_cast<T*>(pane) != nullptr;
}

// One expectation: this pane of this layout can be cast to this class. Pane IDs are unique only
// within a layout ('prvw' is a CPreviewView in 128 and an LImageWell in 600), so both IDs are
// needed to name a pane.
struct PaneRow {
    ResIDT layout;
    PaneIDT pane; // 0: the window itself
    // A type cannot be stored as data, so the row keeps the address of the Is function made for
    // it.
    bool (*is)(LPane*);
    // Serves the failure message only; the check itself goes through the function above.
    const char* className;
};

// Takes the check and its printed name from the same T, so the two cannot drift apart. ROW(128,
// 'thum', CThumbListView) stores &Is<CThumbListView> and the text "CThumbListView". The class must
// be complete here for the cast, which is why its header is included above.
#define ROW(layout, pane, T) PaneRow{layout, pane, &Is<T>, #T}

// Keep the rows of a layout together: the test that walks this table builds a new window whenever
// the layout number changes, so a stray row costs two more builds. When code starts to fetch
// another pane, or casts one to another class, its row belongs here.
const PaneRow kFetchedPanes[] = {
    // Main window.
    ROW(128, 0, CSlidaraWindow),
    ROW(128, 'prhd', LView),
    ROW(128, 'pfrm', CPictFrameView),
    ROW(128, 'prvw', CPreviewView),
    ROW(128, 'spvw', CScalePanelView),
    ROW(128, 'zout', LBevelButton),
    ROW(128, 'zin ', LBevelButton),
    ROW(128, 'vscl', LStaticText),
    ROW(128, 'bb1 ', CBorderView),
    ROW(128, 'bb2 ', CBorderView),
    ROW(128, 'rb1 ', CBorderView),
    ROW(128, 'rb2 ', CBorderView),
    ROW(128, 'thhd', LView),
    ROW(128, 'thum', CThumbListView),
    ROW(128, 'lcnt', LStaticText),
    ROW(128, 'rcnt', LStaticText),
    ROW(128, 'sort', CSortPanelView),
    ROW(128, 'bsrt', LBevelButton),
    ROW(128, 'mpth', LStaticText),
    ROW(128, 'info', LStaticText),
    ROW(128, 'plsh', LBevelButton),
    ROW(128, 'plsc', LBevelButton),
    ROW(128, 'rlgp', LRadioGroupView),
    ROW(128, 'rlim', LBevelButton),
    ROW(128, 'rlsc', LBevelButton),
    ROW(128, 'rotl', LBevelButton),
    ROW(128, 'rotr', LBevelButton),
    ROW(128, 'flph', LBevelButton),
    ROW(128, 'flpv', LBevelButton),
    ROW(128, 'arow', LBevelButton),
    ROW(128, 'rect', LBevelButton),
    ROW(128, 'circ', LBevelButton),
    ROW(128, 'lmol', LBevelButton),
    ROW(128, 'lmar', LBevelButton),
    // Progress window of the slide set.
    ROW(200, 'path', LStaticText),
    ROW(200, 'pnum', LStaticText),
    ROW(200, 'prog', LProgressBar),
    ROW(200, 'stop', LPushButton),
    // The save question.
    ROW(201, 'dsav', LControl),
    // Add text slides.
    ROW(202, 'scnt', LEditText),
    ROW(202, 'acsl', LRadioButton),
    ROW(202, 'aten', LRadioButton),
    ROW(202, 900, LControl),
    ROW(202, 901, LControl),
    // Score palette.
    ROW(133, 0, LWindow),
    ROW(133, 10, LRadioGroupView),
    ROW(133, 20, LRadioGroupView),
    ROW(133, 30, LRadioGroupView),
    ROW(133, 40, LRadioGroupView),
    ROW(133, 50, LRadioGroupView),
    ROW(133, 100, LRadioButton),
    ROW(133, 305, LRadioButton),
    ROW(133, 510, LRadioButton),
    ROW(133, 'rset', LPushButton),
    ROW(133, 'scor', LPushButton),
    ROW(133, 'elim', LPushButton),
    ROW(133, 'fnsh', LPushButton),
    ROW(133, 'prev', LPushButton),
    ROW(133, 'next', LPushButton),
    ROW(133, 'prv2', LPushButton),
    ROW(133, 'nxt2', LPushButton),
    ROW(133, 'anam', LStaticText),
    ROW(133, 'tots', LStaticText),
    ROW(133, 'nsco', LStaticText),
    // Settings of the exports: web pages, contact sheets, XML.
    ROW(210, 'titl', LEditText),
    ROW(210, 'extg', LRadioGroupView),
    ROW(210, 'ext1', LRadioButton),
    ROW(210, 'ext2', LRadioButton),
    ROW(210, 'brwg', LRadioGroupView),
    ROW(210, 'brw1', LRadioButton),
    ROW(210, 'brw2', LRadioButton),
    ROW(210, 'colb', LGAColorSwatchControl),
    ROW(210, 'colt', LGAColorSwatchControl),
    ROW(210, 'coll', LGAColorSwatchControl),
    ROW(210, 'colv', LGAColorSwatchControl),
    ROW(210, 'trow', LEditText),
    ROW(210, 'tcol', LEditText),
    ROW(210, 'pwid', LEditText),
    ROW(210, 'phgt', LEditText),
    ROW(210, 'imgq', LPopupButton),
    ROW(210, 'embq', LCheckBox),
    ROW(210, 'cii ', LCheckBoxGroupBox),
    ROW(210, 'inam', LCheckBox),
    ROW(210, 'ifsz', LCheckBox),
    ROW(210, 'idmn', LCheckBox),
    ROW(210, 'lnbw', LCheckBox),
    ROW(210, 'save', LControl),
    ROW(210, 900, LControl),
    ROW(210, 901, LControl),
    ROW(212, 'gwid', LEditText),
    ROW(212, 'ghgt', LEditText),
    ROW(212, 'pwid', LEditText),
    ROW(212, 'phgt', LEditText),
    ROW(212, 'colb', LGAColorSwatchControl),
    ROW(212, 'coli', LGAColorSwatchControl),
    ROW(212, 'colf', LGAColorSwatchControl),
    ROW(212, 'colt', LGAColorSwatchControl),
    ROW(212, 'imgq', LPopupButton),
    ROW(212, 'cii ', LCheckBoxGroupBox),
    ROW(212, 'inam', LCheckBox),
    ROW(212, 'ifsz', LCheckBox),
    ROW(212, 'idmn', LCheckBox),
    ROW(212, 'save', LControl),
    ROW(212, 900, LControl),
    ROW(212, 901, LControl),
    ROW(211, 'msgp', LRadioGroupView),
    ROW(211, 'msli', LRadioButton),
    ROW(211, 'msms', LRadioButton),
    ROW(211, 'mfgp', LRadioGroupView),
    ROW(211, 'mfcr', LRadioButton),
    ROW(211, 'mfrs', LRadioButton),
    ROW(211, 'mfst', LRadioButton),
    ROW(211, 'mswi', LEditText),
    ROW(211, 'mshi', LEditText),
    ROW(211, 'midr', LEditText),
    ROW(211, 'mtdr', LEditText),
    ROW(211, 'mfps', LEditText),
    ROW(211, 'must', LCheckBox),
    ROW(211, 'mcst', LStaticText),
    ROW(211, 'mcad', LControl),
    ROW(211, 'save', LControl),
    ROW(211, 900, LControl),
    ROW(211, 901, LControl),
    ROW(214, 'ccod', LPopupButton),
    ROW(214, 'cdep', LPopupButton),
    ROW(214, 'cqgp', LTextGroupBox),
    ROW(214, 'cqua', LSlider),
    ROW(214, 'cqlv', LStaticText),
    ROW(214, 900, LControl),
    ROW(214, 901, LControl),
    ROW(220, 'clmv', LCheckBox),
    ROW(220, 'clad', LCheckBox),
    ROW(220, 'clpg', LCheckBox),
    ROW(220, 'osgp', LRadioGroupView),
    ROW(220, 'os9 ', LRadioButton),
    ROW(220, 'osX ', LRadioButton),
    ROW(220, 'save', LControl),
    ROW(220, 900, LControl),
    ROW(220, 901, LControl),
    ROW(213, 'titl', LEditText),
    ROW(213, 'cmnt', LEditText),
    ROW(213, 'medi', LEditText),
    ROW(213, 'fnam', LEditText),
    ROW(213, 'ftyp', LEditText),
    ROW(213, 'fsze', LEditText),
    ROW(213, 'fdat', LEditText),
    ROW(213, 'iwid', LEditText),
    ROW(213, 'ihgt', LEditText),
    ROW(213, 'icap', LEditText),
    ROW(213, 'ides', LEditText),
    ROW(213, 'save', LControl),
    ROW(213, 900, LControl),
    ROW(213, 901, LControl),
    // The shows: their window, the controller palette, the preview palette, drawing options.
    ROW(129, 0, CSlideWindow),
    ROW(500, 0, CSlideControllerWindow),
    ROW(500, 'scvw', CSlideControllerView),
    ROW(500, 'rwnd', LBevelButton),
    ROW(500, 'prev', LBevelButton),
    ROW(500, 'play', LBevelButton),
    ROW(500, 'next', LBevelButton),
    ROW(500, 'paus', LBevelButton),
    ROW(500, 'stop', LBevelButton),
    ROW(500, 'slid', LSlider),
    ROW(500, 'cnt ', LStaticText),
    ROW(500, 'arow', LDisclosureTriangle),
    ROW(500, 'info', LStaticText),
    ROW(501, 0, CSlideShowPreviewWindow),
    ROW(501, 'plsh', LBevelButton),
    ROW(501, 'plsc', LBevelButton),
    ROW(501, 'stop', LBevelButton),
    ROW(501, 'info', LStaticText),
    ROW(501, 'srvw', CSlideShowPreviewView),
    ROW(502, 10, LSlider),
    ROW(502, 20, LCheckBox),
    ROW(502, 'pcR ', LBevelButton),
    ROW(502, 'pcK ', LBevelButton),
    ROW(502, 'clea', LPushButton),
    // About box and splash.
    ROW(300, 'vers', LStaticText),
    ROW(300, 'spvw', CSplashView),
    ROW(301, 'vers', LStaticText),
    ROW(301, 'spvw', CSplashView),
    // Chromatone settings.
    ROW(600, 'rins', LBevelButton),
    ROW(600, 'gins', LBevelButton),
    ROW(600, 'bins', LBevelButton),
    ROW(600, 'sens', LSlider),
    ROW(600, 'sent', LStaticText),
    ROW(600, 'tolr', LSlider),
    ROW(600, 'tolt', LStaticText),
    ROW(600, 'key ', LSlider),
    ROW(600, 'keyt', LStaticText),
    ROW(600, 'sclp', LPopupButton),
    ROW(600, 'prvw', LImageWell),
    ROW(600, 900, LControl),
    ROW(600, 901, LControl),
    // Handout settings.
    ROW(230, 'hdpr', CHandoutPreviewView),
    ROW(230, 'hdlg', LRadioGroupView),
    ROW(230, 'hdl1', LBevelButton),
    ROW(230, 'hdl2', LBevelButton),
    ROW(230, 'hdl3', LBevelButton),
    ROW(230, 'hdog', LRadioGroupView),
    ROW(230, 'hdol', LBevelButton),
    ROW(230, 'hdot', LBevelButton),
    ROW(230, 'hdrw', LEditText),
    ROW(230, 'hdcl', LEditText),
    ROW(230, 'hdnt', LCheckBox),
    ROW(230, 'hdfi', LCheckBox),
    ROW(230, 'hdbc', LCheckBox),
    ROW(230, 'hdms', LCheckBox),
    ROW(230, 'save', LControl),
    ROW(230, 900, LControl),
    ROW(230, 901, LControl),
    // Option palette: its tabs and panels.
    ROW(132, 'optb', LTabsControl),
    ROW(132, 'opmp', LMultiPanelView),
    ROW(132, 'ltab', LTabsControl),
    ROW(132, 'lpan', LMultiPanelView),
    ROW(132, 'mtab', LTabsControl),
    ROW(132, 'mpan', LMultiPanelView),
    // Recent sets.
    ROW(132, 'rsls', CRecentSetsListView),
    ROW(132, 'rsop', LPushButton),
    ROW(132, 'rsdl', LPushButton),
    ROW(132, 'rsad', LPushButton),
    // Text styles.
    ROW(132, 'pfnt', LPopupButton),
    ROW(132, 'psze', LPopupButton),
    ROW(132, 'tsgp', CTextStyleGroupView),
    ROW(132, 'tspl', LControl),
    ROW(132, 'tsbl', LControl),
    ROW(132, 'tsit', LControl),
    ROW(132, 'tsun', LControl),
    ROW(132, 'tsot', LControl),
    ROW(132, 'tssh', LControl),
    ROW(132, 'esze', LEditText),
    ROW(132, 'ctxt', LGAColorSwatchControl),
    ROW(132, 'txed', LEditText),
    ROW(132, 'txmd', LPushButton),
    ROW(132, 'txnw', LPushButton),
    ROW(132, 'txdl', LPushButton),
    ROW(132, 'txls', CTextStyleListView),
    // Sound.
    ROW(132, 'cpsa', LCheckBox),
    ROW(132, 'ppsa', LPopupButton),
    // Background music.
    ROW(132, 'cpbm', LCheckBoxGroupBox),
    ROW(132, 'bmgp', LRadioGroupView),
    ROW(132, 'racd', LRadioButton),
    ROW(132, 'rafl', LRadioButton),
    ROW(132, 'bmls', CBGMListView),
    ROW(132, 'bbma', LPushButton),
    ROW(132, 'bbmd', LPushButton),
    ROW(132, 'bbmu', LPushButton),
    ROW(132, 'bbmn', LPushButton),
    // Timing.
    ROW(132, 'tmgp', LRadioGroupView),
    ROW(132, 'rclk', LRadioButton),
    ROW(132, 'ridl', LRadioButton),
    ROW(132, 'rlnk', LRadioButton),
    ROW(132, 'tidl', LStaticText),
    ROW(132, 'sidl', LSlider),
    // Show preferences.
    ROW(132, 'imss', LCheckBox),
    ROW(132, 'loop', LCheckBox),
    ROW(132, 'rand', LCheckBox),
    ROW(132, 'svpr', LCheckBox),
    ROW(132, 'shin', LCheckBox),
    ROW(132, 'shpl', LCheckBox),
    ROW(132, 'bgcb', LGAColorSwatchControl),
    ROW(132, 'bmsf', LBevelButton),
    // The slide.
    ROW(132, 'trlv', CTransListView),
    ROW(132, 'trcl', LPushButton),
    ROW(132, 'trap', LPushButton),
    ROW(132, 'trop', LPushButton),
    ROW(132, 'psum', LCheckBox),
    ROW(132, 'psbc', LCheckBox),
    ROW(132, 'pscb', LGAColorSwatchControl),
    ROW(132, 'pslm', LCheckBox),
    ROW(132, 'psmc', LCheckBox),
    ROW(132, 'cpsc', LCheckBox),
    ROW(132, 'ppsc', LPopupButton),
    ROW(132, 'cpsf', LCheckBox),
    ROW(132, 'bpsf', LBevelButton),
    ROW(132, 'stim', LCheckBoxGroupBox),
    ROW(132, 'stmg', LRadioGroupView),
    ROW(132, 'srcl', LRadioButton),
    ROW(132, 'srid', LRadioButton),
    ROW(132, 'srln', LRadioButton),
    ROW(132, 'stid', LStaticText),
    ROW(132, 'ssid', LSlider),
    ROW(132, 'gchr', LRadioGroupView),
    ROW(132, 'chof', LRadioButton),
    ROW(132, 'chpv', LRadioButton),
    ROW(132, 'chnw', LRadioButton),
    ROW(132, 'chst', LBevelButton),
    // The slide's text.
    ROW(132, 'hdon', LCheckBoxGroupBox),
    ROW(132, 'hdov', LCheckBox),
    ROW(132, 'hded', LEditText),
    ROW(132, 'hdts', LPopupButton),
    ROW(132, 'hdps', CTextPosControl),
    ROW(132, 'hdng', CNudgeControl),
    ROW(132, 'shon', LCheckBoxGroupBox),
    ROW(132, 'shov', LCheckBox),
    ROW(132, 'shed', LEditText),
    ROW(132, 'shts', LPopupButton),
    ROW(132, 'shps', CTextPosControl),
    ROW(132, 'shng', CNudgeControl),
    ROW(132, 'bdon', LCheckBoxGroupBox),
    ROW(132, 'bdov', LCheckBox),
    ROW(132, 'bded', LEditText),
    ROW(132, 'bdts', LPopupButton),
    ROW(132, 'bdps', CTextPosControl),
    ROW(132, 'bdng', CNudgeControl),
    ROW(132, 'bdbd', LRadioButton),
    ROW(132, 'bdbl', LRadioButton),
    ROW(132, 'bled', LEditText),
    ROW(132, 'rltp', LCheckBox),
    // Links.
    ROW(132, 'lkgp', LRadioGroupView),
    ROW(132, 'lkec', LRadioButton),
    ROW(132, 'lkep', LPopupButton),
    ROW(132, 'lkjc', LRadioButton),
    ROW(132, 'lkjp', LPopupButton),
    ROW(132, 'lknc', LRadioButton),
    ROW(132, 'lkne', LEditText),
    ROW(132, 'lkot', LCheckBox),
    ROW(132, 'lcLI', LGAColorSwatchControl),
    ROW(132, 'lcCI', LGAColorSwatchControl),
    ROW(132, 'lcHD', LGAColorSwatchControl),
    ROW(132, 'lcFT', LPushButton),
    ROW(132, 'icap', LEditText),
    ROW(132, 'ides', LEditText),
    // The palette's buttons.
    ROW(132, 'prsl', LBevelButton),
    ROW(132, 'nxsl', LBevelButton),
    ROW(132, 'fusd', LBevelButton),
    ROW(132, 'fuop', LBevelButton),
    ROW(132, 'fugi', LBevelButton),
    ROW(132, 'futr', LBevelButton),
    ROW(132, 'urlb', LPictureControl),
    // File information.
    ROW(204, 'finm', LStaticText),
    ROW(204, 'fikd', LStaticText),
    ROW(204, 'fisz', LStaticText),
    ROW(204, 'fidm', LStaticText),
    ROW(204, 'fimd', LStaticText),
    ROW(204, 'fiwh', LStaticText),
};

#undef ROW

// Makes pane IDs readable in failure messages, whichever of the two kinds they are.
std::string Name(PaneIDT id)
{
    // A code of four characters has its first character in the top byte and so lies far above
    // 0xFFFF, while numbered panes stay below it: 'zout' is printed as its letters and 900 as
    // "900".
    return id > 0xFFFF ? FourCCToString(FourCharCode(id)) : std::to_string(id);
}

// Subpanes that reach out of their view's frame (they would be cut off).
void CollectOutsiders(const LView& view, std::vector<std::string>& out)
{
    // The two frames are compared as they are, with no offset added, which relies on a pane's
    // frame being in the same coordinates as the frame of the view that holds it.
    const Rect& f = view.GetFrame();
    for (LPane* pane : view.GetSubPanes()) {
        const Rect& p = pane->GetFrame();
        // Touching an edge is allowed, as the comparisons are strict: in a view from 0 to 200, a
        // pane whose right side is 200 fits and one at 201 is reported. A pane is reported once,
        // however many sides reach out.
        if (p.left < f.left || p.top < f.top || p.right > f.right || p.bottom > f.bottom)
            out.push_back(Name(pane->GetPaneID()) + " outside " + Name(view.GetPaneID()));
        // Each pane is measured against the view directly around it, not against the window. The
        // recursion goes on even below a pane that was reported, and all levels add to the same
        // list, a view before its contents.
        if (const auto* sub = dynamic_cast<const LView*>(pane))
            CollectOutsiders(*sub, out);
    }
}

// Makes the panels of every multi-panel view, as the option palette does, so that their panes
// can be found.
void CreateEveryPanel(LView& view)
{
    // The panels are made before the subpanes are walked, so that the loop below also meets the
    // views they add, and with them any multi-panel view that sits inside a panel.
    if (auto* panels = dynamic_cast<LMultiPanelView*>(&view))
        panels->CreateAllPanels();
    // Panes that are no views hold no subpanes, so the walk ends at them.
    for (LPane* pane : view.GetSubPanes())
        if (auto* sub = dynamic_cast<LView*>(pane))
            CreateEveryPanel(*sub);
}

// What building a layout needs: the resource file open, the classes registered and an app to own
// the windows. GoogleTest makes a new fixture for each test, so the file is opened and closed once
// per test and no window is carried over.
class LayoutsTest : public ::testing::Test {
protected:
    LayoutsTest()
    {
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. A failed open is recorded and the setup goes on.
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        // Windows are made from class codes in the layouts, so the classes must be known before
        // the first Build.
        CSlidaraApp::RegisterClasses();
        mApp = std::make_unique<CSlidaraApp>();
    }
    ~LayoutsTest() override
    {
        // Members are destroyed only after the destructor's body has run. Without this reset the
        // app would outlive the resource file closed on the next line.
        mApp.reset();
        CloseResFile(mResRef);
    }

    // The class of a layout's root: a window, or a printout's pages.
    ClassIDT RootClass(ResIDT id) const
    {
        // Get1Resource searches the current resource file alone, so the application's file is made
        // current first; otherwise a layout could be missed, or one with the same ID taken from
        // another file.
        UseResFile(mResRef);
        Handle h = Get1Resource('PPob', id);
        // The resource's bytes are the layout's text, parsed here just to read the class of its
        // root. A missing resource gives 0, which is not the printout's class, so the caller goes
        // on to build it as a window and the failure shows there.
        return h == nullptr ? 0 : LLayoutData::Parse(std::string(h->bytes.begin(), h->bytes.end())).GetCode("class");
    }

    // Asks the file itself for its layouts instead of keeping a list, so a layout added later is
    // tested without a change here.
    std::vector<ResIDT> LayoutIDs() const
    {
        UseResFile(mResRef);
        std::vector<ResIDT> ids;
        // Resource Manager indexes run from 1 to the count inclusive. Index and ID are different
        // things: the index is only the position in the file, and the ID is what the windows are
        // built from.
        for (SInt16 i = 1; i <= Count1Resources('PPob'); ++i) {
            ResIDT id = 0;
            ResType type = 0;
            Str255 name;
            // The type and the name are filled in as well but not used; the call has to have
            // somewhere to put them.
            GetResInfo(Get1IndResource('PPob', i), id, type, name);
            ids.push_back(id);
        }
        return ids;
    }

    // The caller owns the window, while the app is only lent to it. The window must therefore be
    // gone before mApp is; the tests ensure this by keeping it in a local variable, which ends
    // before the fixture does.
    std::unique_ptr<LWindow> Build(ResIDT id)
    {
        return std::unique_ptr<LWindow>(LWindow::CreateWindow(id, mApp.get()));
    }

    // Set by the constructor when the file is opened; the lookups select the file by it and the
    // destructor closes it.
    SInt16 mResRef = 0;
    // Held by pointer so that it can be made after the classes are registered and destroyed before
    // the file is closed.
    std::unique_ptr<CSlidaraApp> mApp;
};

} // namespace

TEST_F(LayoutsTest, EveryLayoutBuildsWithItsPanesInsideTheirViews)
{
    const std::vector<ResIDT> ids = LayoutIDs();
    // With no layouts the loop would check nothing and the test would pass, so an empty list is a
    // failure of its own.
    EXPECT_FALSE(ids.empty());
    for (ResIDT id : ids) {
        // Adds the layout's number to every failure reported in this turn of the loop, since the
        // checks below do not name it.
        SCOPED_TRACE("layout " + std::to_string(id));
        // A printout is not a window and has a factory of its own, so the root's class decides
        // which way the layout is built. Its panes are then held to the same rule.
        if (RootClass(id) == LPrintout::class_ID) {
            std::unique_ptr<LPrintout> printout;
            // Must stop the test on failure: after a throw the pointer is still null, and the next
            // step dereferences it.
            ASSERT_NO_THROW(printout = LPrintout::CreatePrintout(id));
            std::vector<std::string> outsiders;
            CollectOutsiders(*printout, outsiders);
            // Compared with an empty list, not tested with empty(), so that a failure prints the
            // panes that reach out.
            EXPECT_EQ(outsiders, std::vector<std::string>{});
            continue;
        }
        std::unique_ptr<LWindow> window;
        ASSERT_NO_THROW(window = Build(id));
        std::vector<std::string> outsiders;
        CollectOutsiders(*window, outsiders);
        EXPECT_EQ(outsiders, std::vector<std::string>{});
    }
}

// Walks the table with one window at a time, kept for as long as the rows name the same layout.
// The table's many rows for layout 132, for instance, share a single build.
TEST_F(LayoutsTest, EveryFetchedPaneHasTheClassTheCodeExpects)
{
    // No row has layout 0, so the first row always builds its window.
    ResIDT builtID = 0;
    std::unique_ptr<LWindow> window;
    for (const PaneRow& row : kFetchedPanes) {
        if (row.layout != builtID) {
            // Destroys the old window before the next is built, so that two layouts never exist
            // side by side.
            window.reset();
            ASSERT_NO_THROW(window = Build(row.layout)) << "layout " << row.layout;
            // Panes inside panels do not exist until their panels are made, and FindPaneByID would
            // return null for them.
            CreateEveryPanel(*window);
            builtID = row.layout;
        }
        // Pane 0 stands for the window, which is checked as a pane like the others; thus ROW(129,
        // 0, CSlideWindow) tests the class of the window that CreateWindow returned.
        LPane* pane = row.pane == 0 ? window.get() : window->FindPaneByID(row.pane);
        EXPECT_NE(pane, nullptr) << "layout " << row.layout << ": no pane " << Name(row.pane);
        // A missing pane passes here because the line above has already reported it; a wrong class
        // is reported here alone. Both are EXPECT, so one run lists every row that fails.
        EXPECT_TRUE(pane == nullptr || row.is(pane))
            << "layout " << row.layout << ": " << Name(row.pane) << " is no " << row.className;
    }
}

// The printout has a test of its own because the table's rows are built as windows. Layout 140
// goes through CreatePrintout instead.
TEST_F(LayoutsTest, TheHandoutPrintoutHasItsThreePlaceholders)
{
    const std::unique_ptr<LPrintout> printout = LPrintout::CreatePrintout(140);
    // The cast of a null pane is null too, so a placeholder that is missing and one of another
    // class both fail here, named by its ID.
    for (PaneIDT id : {'head', 'body', 'foot'})
        EXPECT_NE(dynamic_cast<LPlaceHolder*>(printout->FindPaneByID(id)), nullptr) << Name(id);
}
