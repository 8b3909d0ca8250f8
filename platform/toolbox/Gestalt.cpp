/*
 * Answers the one known selector with its attribute bits; on an error response stays unwritten.
 */
#include "toolbox/Gestalt.h"

#include "toolbox/MacErrors.h"

OSErr Gestalt(OSType selector, SInt32* response)
{
    if (response == nullptr)
        return paramErr;
    if (selector != gestaltMenuMgrAttr)
        return gestaltUndefSelectorErr;
    *response = gestaltMenuMgrAquaLayoutMask;
    return noErr;
}
