// The show's log: what a show, the music, the slide canvas or the plug-in host had to leave out
// (a movie, music or sound file that is missing, damaged or unreadable; a plug-in file that
// cannot be loaded). Each line goes to the standard error stream at once and is kept, the last
// ones only, for whoever wants to read them. Skipping a file is never worth an alert: a show
// with many such slides would stop at every one.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacErrors.h"

#include <string>
#include <vector>

class CShowLog {
public:
    // The number of lines kept; older ones are dropped.
    static constexpr std::size_t kKeptLines = 200;

    static void Add(const std::string& line);
    // "Skipped the <what> <path>: <reason>." for a file that could not be played.
    static void SkippedFile(const char* what, const FSSpec& file, OSErr err);
    static std::vector<std::string> GetLines();
    static void Clear();
};
