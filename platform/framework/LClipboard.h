// The clipboard (Qt's): text ('TEXT', UTF-8), pictures ('PICT', PICT data) and the program's
// own types, each as the bytes of a memory block.
#pragma once

#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

class LClipboard {
public:
    // With reset, what the clipboard held before goes.
    static void SetData(ResType type, const void* data, Size size, bool reset = true);
    // The bytes of that type into ioData (resized); their count, or 0 when there are none.
    static Size GetData(ResType type, Handle ioData);
};
