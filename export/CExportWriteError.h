// A file of an export that could not be written (a page, a picture, a sheet, the XML file, a
// folder or a copied movie). It ends the export: Report tells the user which file and why,
// and the export does not go on as if it had succeeded. A set file that could not be saved is
// reported the same way, with a message of its own.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <exception>
#include <functional>
#include <span>

class CExportWriteError : public std::exception {
public:
    CExportWriteError(const FSSpec& file, OSErr err) : mFile(file), mError(err) {}
    const char* what() const noexcept override { return "an exported file could not be written"; }

    const FSSpec& GetFile() const { return mFile; }
    OSErr GetError() const { return mError; }
    // Items of the error list: the message that names the file (^1) and the reason (^2).
    static constexpr SInt16 kExportStoppedItem = 16;
    static constexpr SInt16 kSetNotSavedItem = 6;
    static constexpr SInt16 kQuitCancelledItem = 7;

    // Stop alert: the message with the file's path and the reason (full disk, no permission,
    // no memory, other).
    void Report(SInt16 messageItem = kExportStoppedItem) const;

    // Runs an export's writing; a file that could not be written is reported and the result
    // is false.
    static Boolean Reporting(const std::function<Boolean()>& write);
    // Throws for an error other than noErr.
    static void ThrowIfFailed(OSErr err, const FSSpec& file);
    // Writes a text file whole (through a temporary file that replaces an older one only once
    // everything is written), with its Finder information; throws CExportWriteError. One of
    // many (a page of a site) does not wait for the disk.
    static void WriteTextFile(const FSSpec& file, OSType creator, std::span<const UInt8> bytes, bool oneOfMany = false);

private:
    FSSpec mFile;
    OSErr mError;
};
