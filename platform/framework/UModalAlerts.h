// Stop, caution and note alerts from 'ALRT' resources (a UTF-8 JSON document):
//   { "title": "", "text": "^0", "buttons": [ "OK", "Cancel" ], "default": 1, "escape": 2 }
// ^0 to ^3 in the text are replaced by the texts given to ParamText. The result is the item
// of the button chosen: 1 for the first, 2 for the second... Return answers the default
// button ("default", the first when not given); Escape answers the button that "escape"
// names, else the second when there is one. A missing alert resource shows the parameter
// texts alone.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <string_view>

void ParamText(const Str255& p0, const Str255& p1, const Str255& p2, const Str255& p3);

class UModalAlerts {
public:
    static SInt16 StopAlert(ResIDT alertID);
    static SInt16 CautionAlert(ResIDT alertID);
    static SInt16 NoteAlert(ResIDT alertID);
    static SInt16 Alert(ResIDT alertID);

    // The alert's text after ParamText (what the alert shows).
    static std::string AlertText(ResIDT alertID);
};
