// A temporary folder for one test, removed when the test ends. It also points the XDG
// folders (configuration, data, cache) into itself so that no test touches the user's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }

    // Writes bytes to a file below the folder (making its folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path mPath;
    std::vector<std::pair<std::string, std::string>> mSavedEnv;
};

std::vector<unsigned char> ReadAllBytes(const std::filesystem::path& path);
