// What a later launch of the program sends to the one that runs: a first line naming the
// message and its version, then each document as its absolute path (the path's bytes, then a
// NUL), then an empty path (one more NUL) that ends the message. The running program answers
// kReply once it has taken the documents. A message without documents asks it to come forward.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace HandOverMessage {

constexpr std::string_view kHeader = "SlidaraLive open-documents 1\n";
constexpr std::string_view kReply = "ok\n";
// A message larger than this is no message of ours.
constexpr std::size_t kMaxSize = std::size_t(1) << 20;
// As Linux limits a path.
constexpr std::size_t kMaxPathSize = 4096;

// The paths must be absolute.
std::string Encode(const std::vector<std::filesystem::path>& paths);

enum class Status { Incomplete, Complete, Malformed };
// What the bytes received so far hold; the paths once they are Complete. Anything but our
// message (another header, a path that is not absolute or too long, bytes after the end, more
// than kMaxSize bytes) is Malformed.
Status Decode(std::string_view bytes, std::vector<std::filesystem::path>& paths);

} // namespace HandOverMessage
