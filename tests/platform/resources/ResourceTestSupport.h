// Shared by the resource tests: handles made from text and read back as text.
#pragma once

#include "toolbox/Handles.h"

#include <algorithm>
#include <string>
#include <string_view>

inline Handle HandleOf(std::string_view text)
{
    Handle h = NewHandle(static_cast<Size>(text.size()));
    std::copy(text.begin(), text.end(), h->bytes.begin());
    return h;
}

inline std::string TextOf(Handle h)
{
    return h ? std::string(h->bytes.begin(), h->bytes.end()) : std::string("<none>");
}
