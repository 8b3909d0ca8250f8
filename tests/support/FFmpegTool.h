// The ffmpeg command-line tools, which tests use to make their movie and sound files and to
// read back the movies the program writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs ffmpeg with these arguments (the output file last); true when it made the file.
bool RunFFmpeg(const std::vector<std::string>& args, const std::filesystem::path& output);
// Runs ffprobe (errors only) with these arguments; what it printed on its standard output,
// empty when it failed.
std::string RunFFprobe(const std::vector<std::string>& args);
