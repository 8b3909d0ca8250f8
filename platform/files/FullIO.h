// Moving a whole run of bytes to or from an open file. A call may move fewer bytes than asked,
// and one that a signal interrupts moves none: these go on until the run is done, the file
// ends (reading) or a call fails.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstddef>
#include <optional>

namespace FullIO {

// Reads count bytes from offset (from the file's position when there is none); done gets the
// bytes read, fewer than count only at the end of the file. The error of a failed call, with
// done counting what came before it.
OSErr Read(int fd, void* buffer, std::size_t count, std::optional<UInt64> offset, std::size_t& done);
// Writes count bytes at offset (at the file's position when there is none) as Read reads
// them; a call that writes nothing gives ioErr, so that no write loops on it.
OSErr Write(int fd, const void* buffer, std::size_t count, std::optional<UInt64> offset, std::size_t& done);

} // namespace FullIO
