/*
 * Turns the JSON values of a resource source into big-endian bytes, one encoder for each kind of
 * content. Fields is the general one: it runs each [kind, value...] array through PutField, which
 * appends to a shared output, so fields follow each other without padding. The numeric encoders
 * take their limits through Integer, and strings pass through Utf8, so lengths are in bytes. The
 * functions keep no state between calls and report bad input by throwing CompileError.
 */
#include "ResourceEncoders.h"

#include "quickdraw/PICTFormat.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/ByteOrder.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

// The largest length that the single byte in front of a string can hold.
constexpr std::size_t kMaxPString = 255;

// An integer field kind: its name in the sources, its width in bytes and the range it accepts. The
// name is also passed on as a C string for error messages, so it must come from a literal or other
// text that ends in a null.
struct IntegerKind {
    std::string_view name;
    int bytes;
    SInt64 min;
    SInt64 max;
};

constexpr IntegerKind kIntegerKinds[] = {
    {"u8", 1, 0, 0xFF},
    {"s8", 1, -0x80, 0x7F},
    {"u16", 2, 0, 0xFFFF},
    {"s16", 2, -0x8000, 0x7FFF},
    {"u32", 4, 0, 0xFFFFFFFFLL},
    {"s32", 4, -0x80000000LL, 0x7FFFFFFF},
};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Utf8(const QJsonValue& v, const char* what)
{
    if (!v.isString())
        throw CompileError(std::string(what) + " must be a string");
    return v.toString().toStdString();
}

// Appends a length byte and the text. maxLength must not be above 255, or the cast to one byte
// would cut the length.
void PutPString(std::vector<UInt8>& out, const std::string& text, std::size_t maxLength)
{
    if (text.size() > maxLength)
        throw CompileError("the text " + Quoted(text) + " is longer than " + std::to_string(maxLength) +
                           " bytes");
    out.push_back(static_cast<UInt8>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A file that a source names: a relative path that stays inside the source's folder.
std::filesystem::path SourceFile(const QJsonValue& relativePath, const std::filesystem::path& folder, const char* what)
{
    // Normalising first brings any steps upward to the front, so looking at the first part is
    // enough: "sub/../../outside.bin" becomes "../outside.bin" and is refused, while
    // "sub/../a.bin" becomes "a.bin" and passes.
    const std::filesystem::path relative = std::filesystem::path(Utf8(relativePath, what)).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        throw CompileError(std::string(what) + " must name a file inside the source's folder");
    return folder / relative;
}

// The values of a field: one value or an array of them.
QJsonArray Values(const QJsonArray& field)
{
    if (field.size() != 2)
        throw CompileError("the field " + field[0].toString().toStdString() + " takes one value or an array");
    // Makes ["s16", 5] and ["s16", [5, 6]] look alike to the callers; the second writes two
    // numbers.
    return field[1].isArray() ? field[1].toArray() : QJsonArray{field[1]};
}

void PutIntegers(std::vector<UInt8>& out, const IntegerKind& kind, const QJsonArray& field)
{
    for (const QJsonValue& v : Values(field)) {
        const SInt64 n = ResourceEncoders::Integer(v, kind.min, kind.max, kind.name.data());
        // The cast keeps the two's complement bits and only the low bytes are written, so -1 as
        // s16 gives FF FF.
        AppendBigEndian(out, static_cast<UInt64>(n), kind.bytes);
    }
}

void PutFixed(std::vector<UInt8>& out, const QJsonArray& field)
{
    for (const QJsonValue& v : Values(field)) {
        if (!v.isDouble() || std::fabs(v.toDouble()) >= 32768.0)
            throw CompileError("a fixed value must be a number between -32768 and 32767");
        // Fixed-point with 16 bits for the fraction: 1.5 * 65536 = 98304, written as 00 01 80 00.
        // Negative values keep their two's complement form, so -1 gives FF FF 00 00.
        AppendBigEndian(out, static_cast<UInt64>(std::lround(v.toDouble() * 65536.0)), 4);
    }
}

// Appends one field, chosen by its first element. For the kinds after "fixed" the number of
// elements is part of the match, so a known kind with too few or too many values falls through to
// the error at the end.
void PutField(std::vector<UInt8>& out, const QJsonValue& fieldValue)
{
    const QJsonArray field = fieldValue.toArray();
    if (!fieldValue.isArray() || field.isEmpty() || !field[0].isString())
        throw CompileError("each field must be an array starting with its kind");
    const std::string kind = field[0].toString().toStdString();
    for (const IntegerKind& k : kIntegerKinds)
        if (k.name == kind)
            return PutIntegers(out, k, field);
    if (kind == "fixed")
        return PutFixed(out, field);
    if (kind == "OSType" && field.size() == 2)
        return AppendBigEndian(out, ResourceEncoders::FourCharCode(field[1], "an OSType field"), 4);
    if (kind == "pstr" && field.size() == 3) {
        // A field of the given size: length byte, text, zeros.
        const auto size = static_cast<std::size_t>(ResourceEncoders::Integer(field[1], 2, 256, "a pstr size"));
        // Remembered because the padding is measured from the field's start, not from the start of
        // the output.
        const std::size_t start = out.size();
        PutPString(out, Utf8(field[2], "the text of a pstr field"), size - 1);
        // Fills the field to its full size: "head" in a field of 32 takes 1 + 4 bytes and gets 27
        // zeros. PutPString has already limited the text to size - 1, so this never cuts it.
        out.resize(start + size, 0);
        return;
    }
    if (kind == "rgb" && field.size() == 4) {
        // Elements 1 to 3 are the colour parts, two bytes each; element 0 is the kind.
        for (int i = 1; i <= 3; ++i)
            AppendBigEndian(out, static_cast<UInt64>(ResourceEncoders::Integer(field[i], 0, 0xFFFF, "a colour")), 2);
        return;
    }
    if (kind == "hex" && field.size() == 2) {
        const std::vector<UInt8> bytes = ResourceEncoders::Hex(field[1]);
        out.insert(out.end(), bytes.begin(), bytes.end());
        return;
    }
    if (kind == "zero" && field.size() == 2) {
        // The upper limit of 1048576 bytes keeps a mistyped count from asking for a huge block.
        out.resize(out.size() + static_cast<std::size_t>(ResourceEncoders::Integer(field[1], 0, 1 << 20, "a zero count")), 0);
        return;
    }
    throw CompileError("unknown field kind or wrong number of values: " + Quoted(kind));
}

// Returns the value of a digit in either case, or -1, which Hex reports as an error.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

namespace ResourceEncoders {

// Accepts only a JSON number without a fraction, within the limits, both included: 1.5 fails
// because its floor is 1, and 2.0 passes as 2. Numbers arrive as doubles, which hold the 32-bit
// ranges used here exactly. `what` starts the error message.
SInt64 Integer(const QJsonValue& v, SInt64 min, SInt64 max, const char* what)
{
    const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!v.isDouble() || d != std::floor(d) || d < static_cast<double>(min) || d > static_cast<double>(max))
        throw CompileError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max));
    return static_cast<SInt64>(d);
}

OSType FourCharCode(const QJsonValue& v, const char* what)
{
    const std::string code = Utf8(v, what);
    // Counts bytes, and spaces matter: "STR" is refused where "STR " is meant.
    if (code.size() != 4)
        throw CompileError(std::string(what) + " must be four characters: " + Quoted(code));
    return StringToFourCC(code);
}

std::vector<UInt8> StringList(const QJsonValue& strings)
{
    if (!strings.isArray())
        throw CompileError("\"strings\" must be an array of strings");
    const QJsonArray list = strings.toArray();
    // The count takes two bytes; this limit keeps it positive for a reader that treats it as
    // signed.
    if (list.size() > 0x7FFF)
        throw CompileError("a string list holds at most 32767 strings");
    std::vector<UInt8> out;
    AppendBigEndian(out, static_cast<UInt64>(list.size()), 2);
    for (const QJsonValue& item : list)
        PutPString(out, Utf8(item, "each item of \"strings\""), kMaxPString);
    return out;
}

std::vector<UInt8> String(const QJsonValue& text)
{
    std::vector<UInt8> out;
    PutPString(out, Utf8(text, "\"string\""), kMaxPString);
    return out;
}

// The bare UTF-8 bytes, without a length byte or an ending null, so the 255-byte limit of strings
// does not apply.
std::vector<UInt8> Text(const QJsonValue& text)
{
    const std::string utf8 = Utf8(text, "\"text\"");
    return {utf8.begin(), utf8.end()};
}

std::vector<UInt8> JsonDocument(const QJsonValue& document)
{
    QJsonDocument doc;
    if (document.isObject())
        doc.setObject(document.toObject());
    else if (document.isArray())
        doc.setArray(document.toArray());
    else
        throw CompileError("\"data\" must be a JSON object or array");
    // The compact form has no line breaks or indentation, so the layout of the source file does
    // not affect the resource.
    const QByteArray json = doc.toJson(QJsonDocument::Compact);
    return {json.begin(), json.end()};
}

std::vector<UInt8> Hex(const QJsonValue& digits)
{
    const std::string text = Utf8(digits, "hexadecimal bytes");
    std::vector<UInt8> out;
    // The first digit of a pair while it waits for the second; -1 when none is waiting.
    int high = -1;
    for (char c : text) {
        // Blanks are skipped wherever they stand, even within a pair: "00 ff" and "0 0f f" both
        // give 00 FF.
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
            continue;
        const int d = HexDigit(c);
        if (d < 0)
            throw CompileError("not a hexadecimal digit: " + Quoted(std::string(1, c)));
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<UInt8>(high << 4 | d));
            high = -1;
        }
    }
    // A first digit is still waiting, as after "abc", which gives AB and leaves the c.
    if (high >= 0)
        throw CompileError("an odd number of hexadecimal digits");
    return out;
}

std::vector<UInt8> Fields(const QJsonValue& fields)
{
    if (!fields.isArray())
        throw CompileError("fields must be an array of [kind, value...] arrays");
    std::vector<UInt8> out;
    for (const QJsonValue& field : fields.toArray())
        PutField(out, field);
    return out;
}

// Copies the file byte for byte; an empty file gives an empty resource.
std::vector<UInt8> FileBytes(const QJsonValue& relativePath, const std::filesystem::path& folder)
{
    const std::filesystem::path path = SourceFile(relativePath, folder, "\"file\"");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<UInt8> Picture(const QJsonValue& relativePath, const std::filesystem::path& folder)
{
    const std::filesystem::path path = SourceFile(relativePath, folder, "\"picture\"");
    const QImage image(QString::fromStdString(path.string()));
    if (image.isNull())
        throw CompileError("cannot read the picture " + path.string());
    // Checked before the conversion, because the picture's frame cannot hold a larger width or
    // height.
    if (image.width() > kMaxCoordinate || image.height() > kMaxCoordinate)
        throw CompileError("the picture " + path.string() + " is too large for a PICT frame");
    // UniquePicture takes over the new picture and frees it on return, also when writing throws.
    const UniquePicture picture(NewPictureFromImage(image, Rect{}));
    return PICTFormat::Write(*picture);
}

} // namespace ResourceEncoders
