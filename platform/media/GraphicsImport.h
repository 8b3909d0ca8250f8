// Graphics importers: open a picture file, read its natural size and description, and get
// its picture through a matrix, as a picture or drawn into a port. A matrix that shrinks
// makes the importer decode at reduced size (a JPEG through the decoder's DCT scaling), so
// a thumbnail of a large photo never needs its full-size pixels.
#pragma once

#include "files/FSSpec.h"
#include "media/ImageDescription.h"
#include "media/MatrixRecord.h"
#include "quickdraw/GrafPort.h"
#include "quickdraw/Picture.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <span>
#include <string_view>

class GraphicsImporter;
using GraphicsImportComponent = GraphicsImporter*;

// A picture wider or higher than a Rect can describe (32767).
constexpr OSErr imageTooLargeErr = -8976;

// fnfErr for a missing file, cantFindHandler for a file no importer reads, codecErr for a
// damaged header, imageTooLargeErr for a picture beyond a Rect's reach. The caller closes the
// importer with CloseComponent.
OSErr GetGraphicsImporterForFile(const FSSpec& file, GraphicsImportComponent* importer);
// False when no importer reads a file of that name whose first bytes are head (a catalogue's
// ioFlHead: enough of them to tell): GetGraphicsImporterForFile would give cantFindHandler,
// so the file need not be opened to learn it.
Boolean GraphicsImportRecognises(std::span<const UInt8> head, std::string_view name);
OSErr CloseComponent(GraphicsImportComponent importer);

// Size of the picture after the file's own orientation, top-left (0, 0).
OSErr GraphicsImportGetNaturalBounds(GraphicsImportComponent importer, Rect* bounds);
OSErr GraphicsImportGetImageDescription(GraphicsImportComponent importer, ImageDescription* desc);

OSErr GraphicsImportSetMatrix(GraphicsImportComponent importer, const MatrixRecord* matrix);
OSErr GraphicsImportGetMatrix(GraphicsImportComponent importer, MatrixRecord* matrix);
// Sets the matrix that maps the natural bounds onto r.
OSErr GraphicsImportSetBoundsRect(GraphicsImportComponent importer, const Rect* r);
// The natural bounds through the matrix.
OSErr GraphicsImportGetBoundsRect(GraphicsImportComponent importer, Rect* r);

// A picture of the file through the matrix (its frame is the mapped bounds). A picture too
// large for memory comes back reduced; the natural bounds still give its true size.
OSErr GraphicsImportGetAsPicture(GraphicsImportComponent importer, PicHandle* picture);

// Port that GraphicsImportDraw draws into (nullptr: the current port).
OSErr GraphicsImportSetGWorld(GraphicsImportComponent importer, CGrafPtr port);
// Draws the picture through the matrix into the importer's port, clipped as DrawPicture is.
OSErr GraphicsImportDraw(GraphicsImportComponent importer);
