// The two pictures the parameter dialog previews an effect on (and the benchmarks time it
// on): a meadow under a blue sky as the picture going out, a sunset at sea as the picture
// coming in. Drawn at any size, in the ports' pixel format.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "toolbox/MacTypes.h"

#include <QImage>
#include <QSize>

namespace EffectSamplePictures {

QImage Meadow(QSize size);
QImage Sunset(QSize size);

} // namespace EffectSamplePictures
