// The Finder information and resource fork of a file, kept in its AppleDouble sidecar
// ("._" + name) when the name does not imply them.
#pragma once

#include "files/AppleDouble.h"
#include "files/FinderInfo.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

std::filesystem::path SidecarPath(const std::filesystem::path& file);
// The file's sidecar when it has a well-formed one (a damaged one counts as none).
std::optional<AppleDouble> ReadSidecar(const std::filesystem::path& file);
// Writes the sidecar through a temporary file, or removes it when it holds nothing.
OSErr WriteSidecar(const std::filesystem::path& file, const AppleDouble& sidecar);

// The Finder information that the name (or, for an unknown extension, the content) implies.
// A caller that gives head gets the first bytes read for the content (left empty when none
// were read), so that whoever asks next what the file is need not open it again. A caller
// that gives regularSize has just seen the file to be a regular file of that size.
FInfo ImpliedFInfo(const std::filesystem::path& file, std::vector<UInt8>* head = nullptr,
                   std::optional<UInt64> regularSize = std::nullopt);
// The sidecar's Finder information over the implied one.
FInfo ReadFinderInfo(const std::filesystem::path& file);
// The same from Finder information already read from the sidecar (none: the implied one);
// head and regularSize as for ImpliedFInfo.
FInfo FinderInfoOver(const std::filesystem::path& file, const std::optional<FInfo>& stored,
                     std::vector<UInt8>* head = nullptr, std::optional<UInt64> regularSize = std::nullopt);

// What the catalogue wants of a sidecar, from one read of its start: the Finder information
// it stores and the length of its resource fork (0 without a sidecar).
struct SidecarSummary {
    std::optional<FInfo> finderInfo;
    SInt64 forkLength = 0;
};
SidecarSummary ReadSidecarSummary(const std::filesystem::path& file);
OSErr WriteFinderInfo(const std::filesystem::path& file, const FInfo& info);

OSErr ReadResourceFork(const std::filesystem::path& file, std::vector<UInt8>& bytes);
SInt64 ResourceForkLength(const std::filesystem::path& file);
OSErr WriteResourceFork(const std::filesystem::path& file, std::span<const UInt8> bytes);
