/*
 * Packs paths into one byte string and reads them back from a buffer that may still be filling.
 * After kHeader each path ends with a zero byte, and one more zero closes the list, so an empty
 * path among the input would end it early. Decode sets paths only when it returns Complete.
 */
#include "system/HandOverMessage.h"

namespace HandOverMessage {

std::string Encode(const std::vector<std::filesystem::path>& paths)
{
    std::string message(kHeader);
    for (const std::filesystem::path& path : paths) {
        message += path.native();
        message += '\0';
    }
    message += '\0';
    return message;
}

Status Decode(std::string_view bytes, std::vector<std::filesystem::path>& paths)
{
    if (bytes.size() > kMaxSize)
        return Status::Malformed;
    // A short buffer may still grow into a message only while it matches the header's beginning.
    if (bytes.size() < kHeader.size())
        return kHeader.starts_with(bytes) ? Status::Incomplete : Status::Malformed;
    if (!bytes.starts_with(kHeader))
        return Status::Malformed;
    std::vector<std::filesystem::path> found;
    std::size_t start = kHeader.size();
    for (;;) {
        const std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos)
            return bytes.size() - start > kMaxPathSize ? Status::Malformed : Status::Incomplete;
        const std::string_view path = bytes.substr(start, end - start);
        if (path.empty())
            break;
        if (path.size() > kMaxPathSize || path.front() != '/')
            return Status::Malformed;
        found.emplace_back(path);
        start = end + 1;
    }
    // start is now at the closing zero, which must be the last byte: anything after it makes the
    // message malformed.
    if (start + 1 != bytes.size())
        return Status::Malformed;
    paths = std::move(found);
    return Status::Complete;
}

} // namespace HandOverMessage
