// The transition plug-in host as a slide sees it: makes an instance for a plug-in ID. No
// plug-ins are loaded yet, so no instance can be made.
#pragma once

#include "engine/CTransPlugIn.h"
#include "engine/SlideRecords.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

#include <memory>
#include <vector>

class CTransPlugInManager {
public:
    virtual ~CTransPlugInManager() = default;

    // A new instance of the loaded plug-in with this ID, holding a copy of the option data
    // (none when optionData is nullptr); nullptr when no loaded plug-in has the ID.
    virtual std::unique_ptr<CTransPlugIn> CreatePlugIn(UInt32 id, Handle optionData);
    // Appends one 'cvtp' entry per loaded plug-in, in loading order, to the transition list.
    virtual void AddPlugInsToList(std::vector<ImageTransData>& list);
};
