// One plug-in transition on a slide: an instance made by the plug-in manager for a loaded
// plug-in. It keeps the plug-in's option data; the plug-in host supplies the option dialog.
#pragma once

#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

class CTransPlugIn {
public:
    virtual ~CTransPlugIn() = default;

    // Takes over the option data (nullptr clears it).
    void SetPrefData(UniqueHandle data) { mPrefData = std::move(data); }
    // The option data, lent; nullptr when there is none.
    Handle GetPrefData() const { return mPrefData.get(); }
    // Runs the plug-in's option dialog; true when the user confirmed it.
    virtual Boolean DoOption() = 0;

private:
    UniqueHandle mPrefData;
};
