// Included by every platform header that shows an outside library (Qt, FFmpeg, SDL,
// FluidSynth, libjpeg): such a header is for platform/ itself and for tests alone. The system
// code (engine/, export/, app/) is built with SLIDARA_SYSTEM_CODE, so that including one there,
// however deeply, stops the build here. scripts/check-layers checks the same before a build.
#pragma once

#ifdef SLIDARA_SYSTEM_CODE
#error "a header internal to platform/ is included by the system code: see the include chain above"
#endif
