// Compiles the text sources of the application's resources (see main.cpp for their form)
// into one resource file.
#pragma once

#include "ResourceEncoders.h"
#include "toolbox/MacTypes.h"

#include <QJsonObject>

#include <filesystem>
#include <string>
#include <vector>

struct CompiledResource {
    ResType type = 0;
    ResIDT id = 0;
    std::string name;
    std::vector<UInt8> data;
    std::filesystem::path source;
};

class ResourceCompiler {
public:
    // Every *.json file below the folder, in the order of their paths.
    void AddFolder(const std::filesystem::path& folder);
    // One source file: a resource object or an array of them.
    void AddFile(const std::filesystem::path& file);

    const std::vector<CompiledResource>& Resources() const { return mResources; }
    // The resource file's bytes.
    std::vector<UInt8> Build() const;
    // Writes the file through a temporary file beside it, so a failed build leaves no half file.
    void Write(const std::filesystem::path& output) const;
    // Writes the resources as the resource fork of `file` (its "._" sidecar), with the Finder
    // type and creator given; the file's data fork is left as it is.
    void WriteAsResourceFork(const std::filesystem::path& file, OSType type, OSType creator) const;

private:
    void AddResource(const QJsonObject& source, const std::filesystem::path& file);
    static std::vector<UInt8> Encode(const QJsonObject& source, const std::filesystem::path& folder);
    static std::vector<UInt8> EncodeRecords(const QJsonObject& source);

    std::vector<CompiledResource> mResources;
};
