// Reads arbitrary bytes as the message a later launch sends through the socket, which any
// process of the user can write to. The running program decodes what it has received after
// each read, so the bytes are also decoded as they could arrive: cut anywhere. Whatever the
// bytes: a message taken whole names only absolute paths of at most kMaxPathSize bytes and is
// exactly what Encode makes of them; every shorter piece of it waits for more; a message
// refused is refused however it goes on; and nothing but a whole message gives any paths.
#include "FuzzSupport.h"

#include "system/HandOverMessage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Require;
using HandOverMessage::Status;

const std::vector<std::filesystem::path> kUntouched{"/untouched"};

Status Decode(std::string_view bytes, std::vector<std::filesystem::path>& paths)
{
    paths = kUntouched;
    const Status status = HandOverMessage::Decode(bytes, paths);
    if (status != Status::Complete)
        Require(paths == kUntouched);
    return status;
}

void RequireOurMessage(std::string_view bytes, const std::vector<std::filesystem::path>& paths)
{
    for (const std::filesystem::path& path : paths) {
        const std::string& text = path.native();
        Require(!text.empty() && text.front() == '/' && text.size() <= HandOverMessage::kMaxPathSize);
        Require(text.find('\0') == std::string::npos);
    }
    Require(HandOverMessage::Encode(paths) == bytes);
}

// The places where a piece may end: every byte of a short message, else the bytes around each
// path's end and a spread of others, so that a long input costs no more than a short one.
std::vector<std::size_t> Cuts(std::string_view bytes)
{
    std::vector<std::size_t> cuts;
    constexpr std::size_t kEvery = 512;
    constexpr std::size_t kSpread = 64;
    if (bytes.size() <= kEvery) {
        for (std::size_t cut = 0; cut < bytes.size(); ++cut)
            cuts.push_back(cut);
        return cuts;
    }
    for (std::size_t i = 0; i < kSpread; ++i)
        cuts.push_back(bytes.size() * i / kSpread);
    for (std::size_t at = bytes.find('\0'); at != std::string_view::npos && cuts.size() < 4 * kSpread;
         at = bytes.find('\0', at + 1)) {
        cuts.push_back(at);
        cuts.push_back(at + 1);
    }
    cuts.push_back(bytes.size() - 1);
    return cuts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::filesystem::path> paths;
    const Status status = Decode(bytes, paths);
    if (status == Status::Complete) {
        RequireOurMessage(bytes, paths);
        std::vector<std::filesystem::path> again;
        for (const std::size_t cut : Cuts(bytes))
            Require(cut >= bytes.size() || Decode(bytes.substr(0, cut), again) == Status::Incomplete);
    }
    if (status == Status::Malformed) {
        // Whatever comes after, even the end of a message.
        std::string longer(bytes);
        longer.append(2, '\0');
        Require(Decode(longer, paths) == Status::Malformed);
    }
    return 0;
}
