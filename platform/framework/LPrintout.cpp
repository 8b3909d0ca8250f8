/*
 * Builds a page from a layout resource and prints it as often as its largest view needs.
 * SetPrintSpec has to come before DoPrintJob, since it supplies the printer and fits the frame to
 * the page. DoPrintJob decides between printer and file and leaves the drawing to PrintPages,
 * which scrolls the views to each panel and opens a port for each page. While that port is open,
 * FocusSubPane directs the panes' drawing to it through mPrintPort.
 */
#include "framework/LPrintout.h"

#include "files/ReplacingFile.h"
#include "framework/LLayoutData.h"
#include "framework/LPlaceHolder.h"
#include "framework/LPrintSpec.h"
#include "framework/ULayoutBuilder.h"
#include "framework/UQtBridge.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QtBridge.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Every view of the tree but the placeholders, which only give their occupants a place
// (their image is the layout's, not the page's).
template <typename F>
void ForEachView(LView& view, const F& f)
{
    for (LPane* sub : view.GetSubPanes()) {
        if (auto* v = dynamic_cast<LView*>(sub)) {
            if (dynamic_cast<LPlaceHolder*>(v) == nullptr)
                f(*v);
            // Goes down into a placeholder as well: it is skipped itself, but its occupants are
            // not.
            ForEachView(*v, f);
        }
    }
}

// The printer's output file, put back when the scope ends.
class StOutputFileName {
public:
    StOutputFileName(QPrinter& printer, QString name) : mPrinter(printer), mName(std::move(name)) {}
    ~StOutputFileName() { mPrinter.setOutputFileName(mName); }
    StOutputFileName(const StOutputFileName&) = delete;
    StOutputFileName& operator=(const StOutputFileName&) = delete;

private:
    QPrinter& mPrinter;
    QString mName;
};

} // namespace

LPrintout::LPrintout(const LLayoutData& data) : LView(data) {}

LPrintout::~LPrintout()
{
    // Done here because a virtual call such as FocusSubPane no longer reaches this class once its
    // own destructor has finished.
    DeleteAllSubPanes();
}

std::unique_ptr<LPrintout> LPrintout::CreatePrintout(ResIDT layoutID)
{
    Handle h = GetResource('PPob', layoutID);
    if (h == nullptr)
        Throw_(err_NilPointer, "layout " + std::to_string(layoutID) + " is missing");
    try {
        const LLayoutData layout = LLayoutData::Parse(std::string(h->bytes.begin(), h->bytes.end()));
        if (layout.GetCode("class") != class_ID)
            Throw_(err_NilPointer, "its root is not a printout");
        auto printout = std::make_unique<LPrintout>(layout);
        ULayoutBuilder::BuildPanes(layout.GetObjects("panes"), printout.get());
        ULayoutBuilder::FinishPanes(printout.get());
        return printout;
    } catch (const LException& e) {
        // The wrong-root error thrown above is caught here too, so an LException from parsing or
        // building leaves with the layout's ID in front.
        Throw_(err_NilPointer, "layout " + std::to_string(layoutID) + ": " + e.what());
    }
}

void LPrintout::SetPrintSpec(LPrintSpec& printSpec)
{
    mPrintSpec = &printSpec;
    const Rect page = printSpec.GetPageRect();
    // Moves the frame's corner to (0, 0), where the page rectangle starts: a frame at left 20, top
    // 30 moves by (-20, -30).
    MoveBy(-mFrame.left, -mFrame.top, false);
    ResizeFrameTo(SInt16(page.Width()), SInt16(page.Height()), false);
}

void LPrintout::CountPanels(UInt32& horiz, UInt32& vert) const
{
    horiz = 1;
    vert = 1;
    ForEachView(const_cast<LPrintout&>(*this), [&](LView& v) {
        UInt32 h = 1;
        UInt32 w = 1;
        v.CountPanels(w, h);
        // The two directions are maximised separately. A view of 3 by 1 panels and another of 1 by
        // 2 give 3 across and 2 down, so six pages.
        horiz = std::max(horiz, w);
        vert = std::max(vert, h);
    });
}

void LPrintout::DoPrintJob()
{
    if (mPrintSpec == nullptr)
        Throw_(paramErr, "the printout has no print record");
    QPrinter& printer = mPrintSpec->GetPrinter();
    const QString target = printer.outputFileName();
    if (target.isEmpty()) {
        PrintPages(printer, "the printer \"" + UQt::ToStd(printer.printerName()) + "\" cannot be used");
        return;
    }
    // A PDF file takes the place of the file of its name only once every page is in it: a
    // print that fails or is stopped leaves that file as it was, or makes none.
    const std::string cannotWrite = "\"" + UQt::ToStd(target) + "\" cannot be written";
    ReplacingFile file(std::filesystem::path(UQt::ToStd(target)));
    if (file.Error() != noErr)
        Throw_(ioErr, cannotWrite);
    printer.setOutputFileName(UQt::ToQString(file.GetTempPath().string()));
    const StOutputFileName keepTarget(printer, target);
    PrintPages(printer, cannotWrite);
    // Reached only after PrintPages has returned, when the painter has ended and the file's
    // contents are complete.
    if (file.Commit() != noErr)
        Throw_(ioErr, cannotWrite);
}

void LPrintout::PrintPages(QPrinter& printer, const std::string& cannotBegin)
{
    UInt32 across = 1;
    UInt32 down = 1;
    CountPanels(across, down);
    // Has to precede begin(), since a QPrinter's resolution cannot be changed once painting has
    // started.
    printer.setResolution(mPrintSpec->GetResolution());
    QPainter painter;
    if (!painter.begin(&printer))
        Throw_(ioErr, cannotBegin);
    // Port coordinates are points; the device draws them at its own resolution.
    const double scale = printer.resolution() / 72.0;
    // At 300 dots per inch the scale is about 4.17, so 72 points cover 300 dots.
    painter.scale(scale, scale);
    GrafPtr savePort = GetQDPort();
    UInt32 page = 0;
    try {
        for (UInt32 v = 1; v <= down; ++v) {
            for (UInt32 h = 1; h <= across; ++h) {
                // Beginning the painter already opened the first page, so a new one is asked for
                // only from the second on.
                if (page > 0 && !printer.newPage())
                    Throw_(ioErr, "page " + std::to_string(page + 1) + " could not be started");
                // Panels count from 1 and go row by row: with 2 across and 2 down, page 3 is panel
                // h 1, v 2.
                const PanelSpec panel{h, v, ++page};
                ForEachView(*this, [&](LView& view) { view.ScrollToPanel(panel); });
                const std::unique_ptr<GrafPort> port = NewDevicePort(painter, mFrame);
                mPrintPort = port.get();
                for (LPane* sub : GetSubPanes())
                    sub->PrintPanel(panel);
                // The port dies at the end of this pass, so neither mPrintPort nor the current
                // port may still refer to it.
                mPrintPort = nullptr;
                SetPort(savePort);
            }
        }
    } catch (...) {
        // Unwinding has already destroyed the page's port by now, so both references to it are
        // dropped before the exception goes on.
        mPrintPort = nullptr;
        SetPort(savePort);
        painter.end();
        throw;
    }
    // Some output errors show only when the job is closed, so the result of end() and the
    // printer's state are both checked.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        Throw_(ioErr, "the pages could not be written");
}

bool LPrintout::FocusSubPane(const LPane& pane)
{
    Rect revealed;
    // Fails outside of a page and for a pane of which nothing is revealed; the current port is
    // then left alone.
    if (mPrintPort == nullptr || !pane.CalcRevealedRect(revealed))
        return false;
    SetPort(mPrintPort);
    SetOrigin(mFrame.left, mFrame.top);
    ClipRect(revealed);
    return true;
}
