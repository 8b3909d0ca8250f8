// Notes the current resource file and makes it current again when the scope ends, also when
// an exception leaves it; optionally makes another file current for the scope. Restoring
// leaves ResError as the scope's last call set it.
#pragma once

#include "toolbox/MacTypes.h"

class StResFileSaver {
public:
    StResFileSaver();
    explicit StResFileSaver(SInt16 useRefNum);
    ~StResFileSaver();
    StResFileSaver(const StResFileSaver&) = delete;
    StResFileSaver& operator=(const StResFileSaver&) = delete;

    SInt16 GetSaved() const { return mSaved; }

private:
    SInt16 mSaved;
};
