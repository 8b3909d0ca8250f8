/*
 * Compiles JSON sources into resources and packs them into one file or a resource fork. AddFolder
 * passes its files to AddFile, which passes each object to AddResource; there it is checked,
 * encoded and appended to mResources. Faults in a source therefore show as a CompileError while
 * adding, and Build only packs what was collected. Write and WriteAsResourceFork both start from
 * Build, which changes nothing in the compiler, so output can be made more than once from the same
 * resources.
 */
#include "ResourceCompiler.h"

#include "files/Sidecar.h"

#include "resources/ResourceFileFormat.h"
#include "toolbox/MacErrors.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// The members that give a resource its content; each source names exactly one.
constexpr const char* kContentKeys[] = {"strings", "string", "text",    "data", "hex",
                                        "fields",  "records", "picture", "file"};
// Everything else a resource source may hold.
constexpr const char* kOtherKeys[] = {"type", "id", "name", "size", "count", "recordSize"};

std::string Describe(const CompiledResource& r)
{
    return "'" + FourCCToString(r.type) + "' " + std::to_string(r.id) + " (" + r.source.string() + ")";
}

// Reads the file whole and parses it. The result is an array or an object, as a JSON document has
// no other form here; a file that cannot be opened or parsed throws with its path, and a parse
// error also with its byte offset.
QJsonValue ParseJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CompileError("cannot read " + file.string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (doc.isNull())
        throw CompileError(file.string() + ": not valid JSON at byte " + std::to_string(error.offset) + ": " +
                           error.errorString().toStdString());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Rejects a member that is in neither list, so that a misspelt key is reported instead of ignored,
// and requires exactly one content member. A source with both "strings" and "text" counts 2 and
// one with neither counts 0; both are refused. Encode relies on this check.
void CheckKeys(const QJsonObject& source)
{
    int contents = 0;
    for (const QString& key : source.keys()) {
        const std::string k = key.toStdString();
        const auto is = [&](const char* known) { return k == known; };
        if (std::any_of(std::begin(kContentKeys), std::end(kContentKeys), is))
            ++contents;
        else if (std::none_of(std::begin(kOtherKeys), std::end(kOtherKeys), is))
            throw CompileError("unknown member \"" + k + "\"");
    }
    if (contents != 1)
        throw CompileError("a resource needs exactly one of strings, string, text, data, hex, fields, records, "
                           "picture, file");
}

} // namespace

void ResourceCompiler::AddFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // The order in which a directory is walked is unspecified. Sorting makes the order of the
    // resources, and which of two duplicates is reported, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        AddFile(file);
}

void ResourceCompiler::AddFile(const std::filesystem::path& file)
{
    const QJsonValue json = ParseJson(file);
    // A single object is treated as an array of one, so both forms take the same path below.
    const QJsonArray sources = json.isArray() ? json.toArray() : QJsonArray{json};
    for (const QJsonValue& source : sources) {
        if (!source.isObject())
            throw CompileError(file.string() + ": each resource must be a JSON object");
        AddResource(source.toObject(), file);
    }
}

// Checks and encodes one resource, then adds it only if nothing threw. Resources added before a
// fault stay in mResources.
void ResourceCompiler::AddResource(const QJsonObject& source, const std::filesystem::path& file)
{
    CompiledResource r;
    r.source = file;
    // Type and ID are read first so that the message built in the catch can name the resource; if
    // one of them is itself at fault, it is still 0 there.
    try {
        r.type = ResourceEncoders::FourCharCode(source["type"], "\"type\"");
        // The range is that of a signed 16-bit number, so the cast loses nothing.
        r.id = static_cast<ResIDT>(ResourceEncoders::Integer(source["id"], -32768, 32767, "\"id\""));
        CheckKeys(source);
        if (source.contains("name")) {
            r.name = source["name"].toString().toStdString();
            // toString gives an empty string for a value that is not one, hence the separate test
            // of its kind. The length is counted in UTF-8 bytes.
            if (!source["name"].isString() || r.name.size() > 255)
                throw CompileError("\"name\" must be a string of at most 255 bytes");
        }
        // Paths to pictures and files are relative to the folder of the source, not to the folder
        // given to AddFolder.
        r.data = Encode(source, file.parent_path());
    } catch (const CompileError& e) {
        throw CompileError(file.string() + ": resource '" + FourCCToString(r.type) + "' " + std::to_string(r.id) +
                           ": " + e.what());
    }
    // Type and ID together identify a resource, across all files added so far; the same ID under
    // another type is allowed.
    for (const CompiledResource& other : mResources)
        if (other.type == r.type && other.id == r.id)
            throw CompileError(Describe(r) + " is defined twice, also in " + other.source.string());
    mResources.push_back(std::move(r));
}

// Picks the encoder by the content member present. CheckKeys must have run before: it guarantees
// exactly one such member, so the order of the tests does not matter and the last branch can only
// be "file".
std::vector<UInt8> ResourceCompiler::Encode(const QJsonObject& source, const std::filesystem::path& folder)
{
    std::vector<UInt8> data;
    if (source.contains("strings"))
        data = ResourceEncoders::StringList(source["strings"]);
    else if (source.contains("string"))
        data = ResourceEncoders::String(source["string"]);
    else if (source.contains("text"))
        data = ResourceEncoders::Text(source["text"]);
    else if (source.contains("data"))
        data = ResourceEncoders::JsonDocument(source["data"]);
    else if (source.contains("hex"))
        data = ResourceEncoders::Hex(source["hex"]);
    else if (source.contains("fields"))
        data = ResourceEncoders::Fields(source["fields"]);
    else if (source.contains("records"))
        data = EncodeRecords(source);
    else if (source.contains("picture"))
        data = ResourceEncoders::Picture(source["picture"], folder);
    else
        data = ResourceEncoders::FileBytes(source["file"], folder);
    // "size" is a check, not an instruction: data of another length is refused, neither padded nor
    // cut.
    if (source.contains("size")) {
        const auto size = ResourceEncoders::Integer(source["size"], 0, 0x7FFFFFFF, "\"size\"");
        if (static_cast<SInt64>(data.size()) != size)
            throw CompileError("the data has " + std::to_string(data.size()) + " bytes, not the " +
                               std::to_string(size) + " that \"size\" gives");
    }
    return data;
}

// A table: an optional count ("count": "s16" or "s32"), then each record's fields; with
// "recordSize" every record must have exactly that many bytes.
std::vector<UInt8> ResourceCompiler::EncodeRecords(const QJsonObject& source)
{
    if (!source["records"].isArray())
        throw CompileError("\"records\" must be an array of field arrays");
    const QJsonArray records = source["records"].toArray();
    std::vector<UInt8> out;
    if (source.contains("count")) {
        const std::string kind = source["count"].toString().toStdString();
        if (kind != "s16" && kind != "s32")
            throw CompileError("\"count\" must be \"s16\" or \"s32\"");
        // Appended, not braced: {QJsonArray{...}} may copy the inner array instead of nesting it.
        QJsonArray countFields;
        // The count goes through the ordinary field encoder as one field: "s32" with two records
        // becomes [["s32", 2]] and so the bytes 00 00 00 02. That also refuses a count too large
        // for "s16".
        countFields.append(QJsonArray{source["count"], records.size()});
        out = ResourceEncoders::Fields(countFields);
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        const std::vector<UInt8> record = ResourceEncoders::Fields(records[i]);
        // Compared for each record by itself, so the message can name the first wrong one, counted
        // from 1. Without "recordSize" records may differ in length.
        if (source.contains("recordSize") &&
            static_cast<SInt64>(record.size()) != ResourceEncoders::Integer(source["recordSize"], 1, 0xFFFF, "\"recordSize\""))
            throw CompileError("record " + std::to_string(i + 1) + " has " + std::to_string(record.size()) +
                               " bytes, not " + std::to_string(source["recordSize"].toInt()));
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

// Hands the resources to the format's writer in the order they were added, and throws if it
// refuses them.
std::vector<UInt8> ResourceCompiler::Build() const
{
    ResourceFileContents contents;
    for (const CompiledResource& r : mResources)
        contents.resources.push_back({r.type, r.id, 0, r.name, r.data});
    std::vector<UInt8> bytes;
    if (ResourceFileFormat::Write(contents, bytes) != noErr)
        throw CompileError("the resources do not fit in one resource file");
    return bytes;
}

void ResourceCompiler::Write(const std::filesystem::path& output) const
{
    // Built before anything on disk is touched, so resources that do not fit leave an existing
    // output as it was.
    const std::vector<UInt8> bytes = Build();
    if (output.has_parent_path())
        std::filesystem::create_directories(output.parent_path());
    std::filesystem::path temp = output;
    temp += ".tmp";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Forces out the buffered bytes, so that a full disk is noticed here and not in the
        // stream's destructor, where it would go unseen. A file that could not be opened ends up
        // here as well.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored); // no half-written file stays behind
            throw CompileError("cannot write " + temp.string());
        }
    }
    // The temporary file is in the same folder, so the rename stays within one file system and
    // replaces an older output in one step.
    std::filesystem::rename(temp, output);
}

void ResourceCompiler::WriteAsResourceFork(const std::filesystem::path& file, OSType type, OSType creator) const
{
    const std::vector<UInt8> bytes = Build();
    // The fork comes first: if the Finder information fails afterwards, the exception leaves the
    // new fork in place.
    if (WriteResourceFork(file, bytes) != noErr)
        throw CompileError("cannot write the resource fork of " + file.string());
    FInfo info;
    info.fdType = type;
    info.fdCreator = creator;
    if (WriteFinderInfo(file, info) != noErr)
        throw CompileError("cannot write the Finder information of " + file.string());
}
