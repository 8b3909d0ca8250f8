// The file types a file chooser offers. From an 'open' resource (a UTF-8 JSON document:
// { "types": [ "JPEG", "PICT", "MooV" ] }) or from a list; an empty list offers every file.
#pragma once

#include "toolbox/MacTypes.h"

#include <vector>

class LFileTypeList {
public:
    LFileTypeList() = default;
    explicit LFileTypeList(std::vector<OSType> types) : mTypes(std::move(types)) {}
    // A missing or damaged resource gives the empty list.
    explicit LFileTypeList(ResIDT openResID);

    const std::vector<OSType>& GetTypes() const { return mTypes; }
    bool IsEmpty() const { return mTypes.empty(); }
    bool Accepts(OSType fileType) const;

private:
    std::vector<OSType> mTypes;
};
