// The ffmpeg command-line tool, which tests use to make their movie and sound files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs ffmpeg with these arguments (the output file last); true when it made the file.
bool RunFFmpeg(const std::vector<std::string>& args, const std::filesystem::path& output);
