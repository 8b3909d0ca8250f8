// What the slide set answers about the targets of link areas.
#include "engine/CImageTrack.h"

SInt32 CImageTrack::FindLinkFile(const Str255& name) const
{
    for (SInt32 i = 1; i <= GetMediaCount(); ++i) {
        FSSpec file;
        GetMedia(i)->GetFile(file);
        if (!file.name.IsEmpty() && file.name.CompareIgnoringCase(name) == 0)
            return i;
    }
    return 0;
}
