// Colour icons ('cicn') by resource ID, plotted into a rectangle of the current port. The
// resource data is an image file (PNG and the other formats Qt reads) or PICT data.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstddef>
#include <memory>

class Picture;
using CIconHandle = std::shared_ptr<const Picture>;

// nullptr when the resource is missing or unreadable.
CIconHandle GetCIcon(ResIDT id);
CIconHandle NewCIconFromData(const UInt8* data, std::size_t size);
// Draws the icon scaled into r (its transparent parts leave the port as it was).
void PlotCIcon(const Rect& r, const CIconHandle& icon);
inline void DisposeCIcon(const CIconHandle&) {}
