// The system's page setup and print dialogs on a print record. Tests answer them with
// UModalScript (a page orientation, the PDF file to print into, or Cancel).
#pragma once

#include "toolbox/MacTypes.h"

class LPrintSpec;

class UPrinting {
public:
    // The page setup dialog; true when the user confirmed (the record then holds the choice).
    static Boolean AskPageSetup(LPrintSpec& printSpec);
    // The print dialog (printers and printing into a PDF file); false when cancelled.
    static Boolean AskPrintJob(LPrintSpec& printSpec);
};
