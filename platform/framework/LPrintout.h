// The pages of a print: a view the size of the printable area of a page, built from a layout
// (root class 'prnt') whose panes, usually placeholders with occupants, make up each page.
// A view whose image is larger than its frame spreads over several pages (panels); each page
// shows every view scrolled to that panel. Pages go to the print record's printer or
// PDF file, drawn at the device's resolution.
#pragma once

#include "framework/LView.h"

#include <memory>
#include <string>

class GrafPort;
class LPrintSpec;
class QPrinter;

class LPrintout : public LView {
public:
    static constexpr ClassIDT class_ID = 'prnt';

    explicit LPrintout(const LLayoutData& data);
    ~LPrintout() override;

    // The printout of layout resource 'PPob' layoutID; a missing or damaged layout throws
    // LException('nilP').
    static std::unique_ptr<LPrintout> CreatePrintout(ResIDT layoutID);

    // The printout takes the size of the record's printable area; its panes follow as their
    // bindings say. The record must outlive the printout.
    void SetPrintSpec(LPrintSpec& printSpec);

    // The most panels any view of the printout needs, across and down.
    void CountPanels(UInt32& horiz, UInt32& vert) const;
    // Prints every page, row of panels by row, at the print record's resolution. A printer
    // or file that cannot be written throws LException(ioErr) naming the fault: a print never
    // fails silently. What a pane's drawing throws (a stopped print) ends the print and passes
    // on; a PDF file is written under a temporary name and takes its own name only when every
    // page is in it.
    void DoPrintJob();
    LPrintSpec* GetPrintSpec() const { return mPrintSpec; }

    bool FocusSubPane(const LPane& pane) override;

private:
    void PrintPages(QPrinter& printer, const std::string& cannotBegin);

    LPrintSpec* mPrintSpec = nullptr;
    GrafPort* mPrintPort = nullptr; // while a page prints
};
