/*
 * Wraps the importer object in a C-style interface that checks its pointers and answers with error
 * codes. An importer is created for a file, given a matrix and perhaps a port, then asked for a
 * picture or told to draw, and finally closed. Drawing goes through the same picture that a caller
 * can ask for, so both show the matrix in the same way.
 */
#include "media/GraphicsImport.h"

#include "files/Files.h"
#include "files/TypeMapping.h"
#include "media/GraphicsImporter.h"
#include "media/PictureFormats.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QtBridge.h"

namespace {

// Notes the current port when constructed and sets it again on leaving the scope, so it has to
// exist before the port is changed.
struct PortSaver {
    GrafPtr saved = GetQDPort();
    ~PortSaver() { SetPort(saved); }
};

} // namespace

OSErr GetGraphicsImporterForFile(const FSSpec& file, GraphicsImportComponent* importer)
{
    if (importer == nullptr)
        return paramErr;
    *importer = nullptr;
    const auto path = FSpGetPath(file);
    if (!path)
        return fnfErr;
    // ForFile fills err and gives null on failure. Ownership passes to the caller through
    // release() and ends with the delete in CloseComponent.
    OSErr err = noErr;
    *importer = GraphicsImporter::ForFile(*path, err).release();
    return err;
}

// The catalogue reads as many bytes as the recognition looks at.
static_assert(kSniffLength >= PictureFormats::kHeadLength);

Boolean GraphicsImportRecognises(std::span<const UInt8> head, std::string_view name)
{
    // The same test that opening a file makes, so the two agree on what is readable.
    return !PictureFormats::Recognise(head, name).isEmpty();
}

OSErr CloseComponent(GraphicsImportComponent importer)
{
    // Deleting null does nothing, so closing an importer that was never opened also gives noErr.
    delete importer;
    return noErr;
}

OSErr GraphicsImportGetNaturalBounds(GraphicsImportComponent importer, Rect* bounds)
{
    if (importer == nullptr || bounds == nullptr)
        return paramErr;
    *bounds = importer->NaturalBounds();
    return noErr;
}

OSErr GraphicsImportGetImageDescription(GraphicsImportComponent importer, ImageDescription* desc)
{
    if (importer == nullptr || desc == nullptr)
        return paramErr;
    *desc = importer->Description();
    return noErr;
}

OSErr GraphicsImportSetMatrix(GraphicsImportComponent importer, const MatrixRecord* matrix)
{
    if (importer == nullptr)
        return paramErr;
    // No matrix means a default-constructed one, which drops any earlier setting.
    importer->SetMatrix(matrix ? *matrix : MatrixRecord{});
    return noErr;
}

OSErr GraphicsImportGetMatrix(GraphicsImportComponent importer, MatrixRecord* matrix)
{
    if (importer == nullptr || matrix == nullptr)
        return paramErr;
    *matrix = importer->Matrix();
    return noErr;
}

OSErr GraphicsImportSetBoundsRect(GraphicsImportComponent importer, const Rect* r)
{
    if (importer == nullptr || r == nullptr || r->Width() <= 0 || r->Height() <= 0)
        return paramErr;
    // Neither side can be 0 in the divisions below: an importer whose picture has an empty size is
    // never handed out.
    const Rect natural = importer->NaturalBounds();
    MatrixRecord m;
    ScaleMatrix(&m, DoubleToFixed(double(r->Width()) / natural.Width()),
                DoubleToFixed(double(r->Height()) / natural.Height()), 0, 0);
    // Moved after scaling, so that the offset is not scaled too: a 400 by 200 picture into a 100
    // by 50 rectangle at (10, 20) is scaled by 0.25, then moved by 10 and 20.
    TranslateMatrix(&m, IntToFixed(r->left), IntToFixed(r->top));
    importer->SetMatrix(m);
    return noErr;
}

OSErr GraphicsImportGetBoundsRect(GraphicsImportComponent importer, Rect* r)
{
    if (importer == nullptr || r == nullptr)
        return paramErr;
    *r = TransformBounds(importer->Matrix(), importer->NaturalBounds());
    return noErr;
}

OSErr GraphicsImportGetAsPicture(GraphicsImportComponent importer, PicHandle* picture)
{
    if (importer == nullptr || picture == nullptr)
        return paramErr;
    *picture = nullptr;
    GraphicsImporter::Rendered rendered;
    // Render has applied the matrix already, so its frame is the mapped one; on failure the
    // caller's picture stays null.
    if (const OSErr err = importer->Render(rendered); err != noErr)
        return err;
    *picture = NewPictureFromImage(rendered.image, rendered.frame);
    return *picture ? noErr : memFullErr;
}

OSErr GraphicsImportSetGWorld(GraphicsImportComponent importer, CGrafPtr port)
{
    if (importer == nullptr)
        return paramErr;
    importer->SetPort(port);
    return noErr;
}

OSErr GraphicsImportDraw(GraphicsImportComponent importer)
{
    // A null importer is turned away in this call, before Port() is asked for below.
    PicHandle picture = nullptr;
    if (const OSErr err = GraphicsImportGetAsPicture(importer, &picture); err != noErr)
        return err;
    // Holds the picture until the drawing is done, so the early returns above have nothing to
    // release.
    const UniquePicture owner(picture);
    PortSaver saver;
    if (importer->Port() != nullptr)
        SetPort(importer->Port());
    // Drawn into its own frame, so the matrix is not applied a second time.
    DrawPicture(picture, picture->picFrame);
    return noErr;
}
