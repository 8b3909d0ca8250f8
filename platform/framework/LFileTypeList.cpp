/*
 * Loads file types from an 'open' resource and tests types against them; a missing resource or a
 * parsing exception leaves the list empty, which Accepts treats as no restriction.
 */
#include "framework/LFileTypeList.h"

#include "framework/LLayoutData.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"

#include <algorithm>

LFileTypeList::LFileTypeList(ResIDT openResID)
{
    Handle h = GetResource('open', openResID);
    if (h == nullptr)
        return;
    try {
        const LLayoutData data = LLayoutData::Parse(
            std::string_view(reinterpret_cast<const char*>(h->bytes.data()), h->bytes.size()));
        for (const std::string& type : data.GetStrings("types"))
            if (type.size() == 4)
                mTypes.push_back(StringToFourCC(type));
    } catch (const LException&) {
        // Drops types already read, so a failure never leaves a partial list.
        mTypes.clear();
    }
}

bool LFileTypeList::Accepts(OSType fileType) const
{
    return mTypes.empty() || std::find(mTypes.begin(), mTypes.end(), fileType) != mTypes.end();
}
