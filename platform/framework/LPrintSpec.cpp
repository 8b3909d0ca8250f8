/*
 * Keeps the page setup and the print destination in a QPrinter of its own and answers size and
 * orientation from that printer's page layout. A copy starts as a fresh high-resolution colour
 * printer and then takes the settings over one by one, so a setting that CopyPrinter leaves out
 * does not travel with the copy.
 */
#include "framework/LPrintSpec.h"

#include "files/Files.h"
#include "framework/UQtBridge.h"

#include <QPageLayout>
#include <QPrinter>

namespace {

// A copy of the page format and the destination; a printer is not copyable itself.
void CopyPrinter(const QPrinter& from, QPrinter& to)
{
    to.setPrinterName(from.printerName());
    // Comes after the name, because giving a QPrinter a valid printer name switches it to native
    // output, which would undo a PDF format.
    to.setOutputFormat(from.outputFormat());
    to.setOutputFileName(from.outputFileName());
    to.setPageLayout(from.pageLayout());
    to.setColorMode(from.colorMode());
    to.setCopyCount(from.copyCount());
    to.setDuplex(from.duplex());
}

} // namespace

LPrintSpec::LPrintSpec() : mPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    mPrinter->setColorMode(QPrinter::Color);
}

LPrintSpec::~LPrintSpec() = default;

LPrintSpec::LPrintSpec(const LPrintSpec& other) : LPrintSpec()
{
    CopyPrinter(*other.mPrinter, *mPrinter);
}

LPrintSpec& LPrintSpec::operator=(const LPrintSpec& other)
{
    if (this != &other)
        CopyPrinter(*other.mPrinter, *mPrinter);
    return *this;
}

Rect LPrintSpec::GetPageRect() const
{
    const QRectF paint = mPrinter->pageLayout().paintRect(QPageLayout::Point);
    // The fields run top, left, bottom, right, so the height comes first. Fractions are cut off:
    // 559.5 points of width give 559.
    return Rect{0, 0, ClampCoordinate(SInt32(paint.height())), ClampCoordinate(SInt32(paint.width()))};
}

Boolean LPrintSpec::IsLandscape() const
{
    return mPrinter->pageLayout().orientation() == QPageLayout::Landscape;
}

void LPrintSpec::SetLandscape(Boolean landscape)
{
    mPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void LPrintSpec::SetPrintToFile(const FSSpec& pdfFile)
{
    const std::optional<std::filesystem::path> path = FSpGetPath(pdfFile);
    mPrinter->setOutputFormat(QPrinter::PdfFormat);
    mPrinter->setOutputFileName(path ? UQt::ToQString(path->string()) : QString());
}
