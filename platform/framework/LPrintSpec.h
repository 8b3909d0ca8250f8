// What a print goes to and on which paper: the printer (or a PDF file), the page size, the
// orientation and the margins. The page setup dialog and the print dialog change it; it is
// kept between prints for as long as its owner lives.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <memory>

class QPrinter;

class LPrintSpec {
public:
    // Pages are drawn at this many dots per inch, whatever the printer: text and lines stay
    // vectors, and a picture needs no more pixels than it covers at a photo print's resolution.
    static constexpr SInt16 kResolution = 300;

    LPrintSpec();
    ~LPrintSpec();
    LPrintSpec(const LPrintSpec& other);
    LPrintSpec& operator=(const LPrintSpec& other);

    // The printable area of a page in points (1/72 inch), with its top-left at (0, 0).
    Rect GetPageRect() const;
    Boolean IsLandscape() const;
    void SetLandscape(Boolean landscape);
    // Prints go into a PDF file instead of a printer.
    void SetPrintToFile(const FSSpec& pdfFile);
    // The dots per inch that the pages are drawn at.
    SInt16 GetResolution() const { return kResolution; }

    // For the platform's printing code.
    QPrinter& GetPrinter() const { return *mPrinter; }

private:
    std::unique_ptr<QPrinter> mPrinter;
};
