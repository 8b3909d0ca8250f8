// Which of Qt's image readers can read a file, told once from the file's first bytes and its
// name, before any reader is tried: a file that no reader recognises (a text, an archive, a
// sound) costs one short read instead of a probe by every reader. The rules are the readers'
// own: a signature where the format has one, for the few formats without one (TGA, WBMP) a
// plausible header or the name's extension.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "toolbox/MacTypes.h"

#include <QByteArray>

#include <cstddef>
#include <span>
#include <string_view>

namespace PictureFormats {

// The bytes at the start of a file that the recognition looks at.
constexpr std::size_t kHeadLength = 64;

// The format name of the reader that can read a file of that head and name ("jpeg", "png",
// ...; a reader that this installation has), or an empty name when none can. Only the first
// kHeadLength bytes count.
QByteArray Recognise(std::span<const UInt8> head, std::string_view name);

} // namespace PictureFormats
