// A desktop of the test's own making: its application entries (XDG_DATA_DIRS points at a folder
// of the test's), a program folder first in PATH, and an xdg-mime there that names the default
// browser (or none). Each browser's Exec is a script that writes the arguments it was given, one a line,
// into a file of its own, so that a test can read how a browser was started. The environment
// comes back when the desktop goes.
#pragma once

#include <chrono>
#include <cstdlib>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class FakeDesktop {
public:
    explicit FakeDesktop(const std::string& defaultID = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "slidara-desktop-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            mTemp = pattern;
        Save("XDG_DATA_DIRS");
        Save("PATH");
        std::filesystem::create_directories(Applications());
        std::filesystem::create_directories(Bin());
        setenv("XDG_DATA_DIRS", (mTemp / "share").c_str(), 1);
        const char* path = std::getenv("PATH");
        setenv("PATH", (Bin().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
        // Without a default ID, the desktop names none.
        Script("xdg-mime", defaultID.empty() ? std::string("exit 0")
                                             : "[ \"$1 $2 $3\" = \"query default x-scheme-handler/http\" ] && echo " + defaultID);
    }
    ~FakeDesktop()
    {
        for (const auto& [name, value] : mSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(mTemp, ec);
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    std::filesystem::path Applications() const { return mTemp / "share/applications"; }
    std::filesystem::path Bin() const { return mTemp / "bin"; }

    // An application entry of that ID with the given lines after its group.
    void Entry(const std::string& id, const std::string& lines) const
    {
        Write("share/applications/" + id, "[Desktop Entry]\nType=Application\n" + lines);
    }
    // A program that records its arguments in the file Record(name) gives.
    std::filesystem::path Recorder(const std::string& name) const
    {
        return Script(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record(name).string() + ".part'; mv '"
                                + Record(name).string() + ".part' '" + Record(name).string() + "'");
    }
    std::filesystem::path Record(const std::string& name) const { return mTemp / ("record-" + name); }

    // The arguments a recorder was started with, once it has written them (the program runs on
    // its own; nothing when it never ran, after a generous wait).
    std::optional<std::vector<std::string>> Recorded(const std::string& name) const
    {
        for (int i = 0; i < 600 && !std::filesystem::exists(Record(name)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!std::filesystem::exists(Record(name)))
            return std::nullopt;
        std::vector<std::string> args;
        std::ifstream in(Record(name));
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        return args;
    }

private:
    std::filesystem::path Script(const std::string& name, const std::string& body) const
    {
        const std::filesystem::path file = Write("bin/" + name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }
    std::filesystem::path Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = mTemp / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    void Save(const char* name)
    {
        const char* value = std::getenv(name);
        mSaved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }

    std::filesystem::path mTemp;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};
