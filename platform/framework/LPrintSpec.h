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

    // For the platform's printing code.
    QPrinter& GetPrinter() const { return *mPrinter; }

private:
    std::unique_ptr<QPrinter> mPrinter;
};
