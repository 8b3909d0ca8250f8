/*
 * Settles page setup and print jobs for a print record, either from the scripted answers or by
 * running Qt's dialog directly on the record's own printer, so that the choices made there need no
 * copying back.
 */
#include "framework/UPrinting.h"

#include "framework/LPrintSpec.h"
#include "framework/UModalScript.h"
#include "framework/UQtBridge.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

bool Scripted() { return UModalScript::HasAnswers() || UModalScript::MustNotWait(); }

} // namespace

Boolean UPrinting::AskPageSetup(LPrintSpec& printSpec)
{
    if (Scripted()) {
        bool landscape = false;
        // A scripted Cancel returns before the record is touched.
        if (!UModalScript::TakePageOrientation(landscape))
            return false;
        printSpec.SetLandscape(landscape);
        return true;
    }
    QPageSetupDialog dialog(&printSpec.GetPrinter(), UQt::DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

Boolean UPrinting::AskPrintJob(LPrintSpec& printSpec)
{
    if (Scripted()) {
        FSSpec pdf;
        // Here the file answer names the PDF to print into.
        if (!UModalScript::TakeFile(pdf))
            return false;
        printSpec.SetPrintToFile(pdf);
        return true;
    }
    QPrintDialog dialog(&printSpec.GetPrinter(), UQt::DialogParent());
    // One handout is printed whole: no page ranges, no selection.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}
