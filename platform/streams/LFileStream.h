// A stream over the data fork of a file. A file the program owns is rewritten through
// OpenDataForkForReplace: the bytes go to a temporary file in the same folder that takes the
// file's place only at CommitReplace; closing without committing leaves the old file whole.
#pragma once

#include "files/FSSpec.h"
#include "files/Files.h"
#include "streams/LStream.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class ReplacingFile;

class LFileStream : public LStream {
public:
    LFileStream() = default;
    explicit LFileStream(const FSSpec& spec);
    ~LFileStream() override;

    void SetSpecifier(const FSSpec& spec);
    void GetSpecifier(FSSpec& spec) const { spec = mSpec; }
    const FSSpec& GetSpecifier() const { return mSpec; }

    // Creates the file with its Finder information (throws on error, dupFNErr included).
    void CreateNewDataFile(OSType creator, OSType fileType, ScriptCode script = smSystemScript);
    // Opens the data fork (throws on error). The number returned only tells opens apart: the
    // File Manager's FSRead/FSWrite take the reference numbers of FSpOpenDF.
    SInt16 OpenDataFork(SInt16 permission);
    // Opens an empty temporary fork that replaces the file at CommitReplace (the file need not
    // exist yet). Throws on error: fLckdErr for a file made read-only, which is never replaced.
    void OpenDataForkForReplace();
    // Makes the written bytes the file's data fork (throws on error; the old file stays whole
    // then). The file's Finder information and resource fork stay. durable first waits until
    // the bytes are on the disk.
    void CommitReplace(bool durable = true);
    // Makes the written bytes a new file of that name, with its Finder information (throws on
    // error, dupFNErr when a file of the name came meanwhile).
    void CommitNew(OSType creator, OSType fileType, bool durable = true);
    // Closes; an uncommitted replacement is thrown away.
    void CloseDataFork();

    // Writes a file whole: `write` fills the data fork, which replaces the old one, or becomes
    // a new file with the Finder information, only once all of it was written. Throws on error
    // (fLckdErr for a file made read-only); true when the file is new.
    // Without durable the file takes its name without waiting for the disk (many small files
    // written in a row, such as the pages of a web export).
    static bool WriteWhole(const FSSpec& file, OSType creator, OSType fileType,
                           const std::function<void(LStream&)>& write, bool durable = true);
    bool IsOpen() const { return mFd >= 0; }

    ExceptionCode PutBytes(const void* buffer, SInt32& ioCount) override;
    ExceptionCode GetBytes(void* buffer, SInt32& ioCount) override;
    SInt64 GetLength() const override;
    void SetLength(SInt64 length) override;

private:
    std::filesystem::path PathOrThrow() const;
    OSErr ReadAhead();

    FSSpec mSpec;
    int mFd = -1;
    SInt16 mPermission = 0;
    // A fork open for reading alone keeps the length it had when opened (-1 otherwise): a
    // reader asks for it at every block.
    SInt64 mReadOnlyLength = -1;
    // The block read ahead from a fork open for reading alone, and where it starts.
    static constexpr std::size_t kReadAheadSize = 64 * 1024;
    std::vector<UInt8> mReadAhead;
    SInt64 mReadAheadStart = 0;
    std::unique_ptr<ReplacingFile> mReplacement; // while a replacement is open
};
