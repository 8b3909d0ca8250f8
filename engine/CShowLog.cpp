#include "engine/CShowLog.h"

#include "files/Files.h"

#include <cstdio>
#include <deque>
#include <fstream>

namespace {

std::deque<std::string>& Lines()
{
    static std::deque<std::string> lines;
    return lines;
}

std::string Reason(OSErr err, const std::optional<std::filesystem::path>& path)
{
    // The movie calls do not tell a file they may not read from a damaged one.
    if (err != fnfErr && path && std::filesystem::exists(*path) && !std::ifstream(*path).is_open())
        err = permErr;
    switch (err) {
    case fnfErr:
    case dirNFErr:
    case nsvErr:
        return "it is not there";
    case permErr:
        return "it cannot be read";
    default:
        return "it is damaged or of a kind that cannot be played (error " + std::to_string(err) + ")";
    }
}

} // namespace

void CShowLog::Add(const std::string& line)
{
    std::fprintf(stderr, "SlidaraLive: %s\n", line.c_str());
    Lines().push_back(line);
    while (Lines().size() > kKeptLines)
        Lines().pop_front();
}

void CShowLog::SkippedFile(const char* what, const FSSpec& file, OSErr err)
{
    const auto path = FSpGetPath(file);
    const std::string name = path ? path->string() : file.name.ToString();
    Add(std::string("Skipped the ") + what + " " + name + ": " + Reason(err, path) + ".");
}

std::vector<std::string> CShowLog::GetLines()
{
    return {Lines().begin(), Lines().end()};
}

void CShowLog::Clear()
{
    Lines().clear();
}
