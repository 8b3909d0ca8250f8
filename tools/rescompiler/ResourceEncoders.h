// Turns the content member of one resource source into the resource's bytes. Each encoder
// checks its input fully and throws CompileError with a message that names what is wrong.
#pragma once

#include "toolbox/MacTypes.h"

#include <QJsonValue>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

class CompileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ResourceEncoders {

// 'STR#': a big-endian count, then each string length-prefixed (at most 255 bytes of UTF-8).
std::vector<UInt8> StringList(const QJsonValue& strings);
// 'STR ': one length-prefixed string.
std::vector<UInt8> String(const QJsonValue& text);
// The UTF-8 bytes of a text, unchanged.
std::vector<UInt8> Text(const QJsonValue& text);
// A JSON document (a layout, for example) stored as compact UTF-8 text.
std::vector<UInt8> JsonDocument(const QJsonValue& document);
// Bytes written as hexadecimal digits; white space between them is ignored.
std::vector<UInt8> Hex(const QJsonValue& digits);
// A record of typed fields: an array of [kind, value...] arrays (see main.cpp).
std::vector<UInt8> Fields(const QJsonValue& fields);
// The bytes of a file, named relative to the source file's folder.
std::vector<UInt8> FileBytes(const QJsonValue& relativePath, const std::filesystem::path& folder);
// A picture file (PNG, JPEG, ...) as PICT data (a 'PICT' resource), named like "file".
std::vector<UInt8> Picture(const QJsonValue& relativePath, const std::filesystem::path& folder);

// Helpers shared with the compiler: a checked integer, a checked four-character code.
SInt64 Integer(const QJsonValue& v, SInt64 min, SInt64 max, const char* what);
OSType FourCharCode(const QJsonValue& v, const char* what);

} // namespace ResourceEncoders
