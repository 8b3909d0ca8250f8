/*
 * Finds plug-in files in a folder, checks their headers, connects their code and keeps one record
 * for each that starts. Application plug-ins fill the table first and mAppCount marks where they
 * end, so a set's plug-ins can be dropped from the back. A dropped plug-in with live instances
 * moves to a retired list, and the departure of its last instance unloads it. Entry points share
 * the one parameter block, and the application's resource file is made current again after each
 * call into a plug-in.
 */
#include "engine/CTransPlugInManager.h"

#include "engine/CEngineHost.h"
#include "engine/CFiler.h"
#include "engine/CShowLog.h"
#include "files/Files.h"
#include "quickdraw/GrafPort.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"

#include <algorithm>
#include <array>

namespace {

constexpr OSType kPlugInCreator = 'COSL';
constexpr OSType kPlugInFileType = 'trPG';

// The names the plug-in interface gives the entry points, for a list item that is missing.
constexpr std::array<const char*, kPlugInEntryCount> kRoleNames = {
    "PlugInInit", "PlugInDeinit", "PlugInBeginEffect", "PlugInEndEffect", "PlugInRunEffect",
    "PlugInDoOption", "PlugInGetDataSize", "PlugInGetDefData", "PlugInGetData", "PlugInSetData"};

// Reads a plug-in file's header (and, with icon, its list icon) from its resource fork, which
// is left open and current; refNum gets the fork (0 when it did not open). A list icon that is
// missing or damaged leaves the icon empty: the plug-in is listed without one.
std::optional<PlugInHeader> ReadHeader(const FSSpec& file, SInt16& refNum, std::string& whyNot,
                                       UniquePicture* icon)
{
    // The caller must close refNum even when no header comes back: a fork that opened stays open
    // on the later failures.
    refNum = FSpOpenResFile(file, fsRdPerm);
    if (refNum <= 0) {
        refNum = 0;
        whyNot = "its resources cannot be read";
        return std::nullopt;
    }
    Handle stored = Get1Resource(PlugInHeader::kResourceType, PlugInHeader::kResourceID);
    if (stored == nullptr) {
        whyNot = "it has no plug-in header";
        return std::nullopt;
    }
    std::optional<PlugInHeader> header = PlugInHeader::Load(stored->bytes, &whyNot);
    ReleaseResource(stored);
    if (!header || icon == nullptr)
        return header;
    Handle picture = Get1Resource('PICT', header->iconID);
    if (picture != nullptr) {
        icon->reset(PictureFromHandle(picture));
        ReleaseResource(picture);
    }
    return header;
}

} // namespace

CTransPlugInManager::CTransPlugInManager() = default;

// InitPlugIns is virtual, but during construction this class's own version runs, as do the loading
// steps it calls; an override in a derived class is not reached from here.
CTransPlugInManager::CTransPlugInManager(CEngineHost* app, const FSSpec& plugInsFolder)
    : mApp(app), mPlugInsFolder(plugInsFolder)
{
    if (!mPlugInsFolder.IsNone())
        InitPlugIns();
}

// Detaching comes before unloading, so no instance can call into a closed library or report its
// end to a destroyed manager.
CTransPlugInManager::~CTransPlugInManager()
{
    // Transitions that outlive the host keep their option data and call nothing more.
    for (CTransPlugIn* instance : mInstances)
        instance->Detach();
    mInstances.clear();
    ClearPlugIns();
}

void CTransPlugInManager::SetPlugInData_GWRect(const Rect& r)
{
    mData.GWRect = PlugInRect{r.top, r.left, r.bottom, r.right};
}

// The block points at a port record held by the manager, which describes the GrafPort's pixels
// without copying them, so the GrafPort must outlive the loan. Lending nothing also blanks the
// record, leaving no old pixel address behind.
PlugInPort* CTransPlugInManager::Lend(PlugInPort& port, GrafPort* from)
{
    if (from == nullptr) {
        port = PlugInPort{};
        return nullptr;
    }
    const Rect& r = from->GetPortRect();
    port = PlugInPort{from->GetPixBaseAddr(), from->GetPixRowBytes(), PlugInRect{r.top, r.left, r.bottom, r.right},
                      kPlugInPixelFormatARGB32};
    return &port;
}

void CTransPlugInManager::ClearPlugInDataPorts()
{
    mData.SrcA = Lend(mPortA, nullptr);
    mData.SrcB = Lend(mPortB, nullptr);
    mData.Dest = Lend(mPortDest, nullptr);
}

// Writes the name as a Pascal string, length byte first: "Fade" gives name[0] = 4 and the letters
// in name[1] to name[4]. Clearing the record first removes the rest of a longer earlier name.
void CTransPlugInManager::StoreSpec(PlugInFSSpec& out, const FSSpec& spec)
{
    out = PlugInFSSpec{};
    out.vRefNum = spec.vRefNum;
    out.parID = spec.parID;
    const std::string_view name = spec.name.Bytes();
    out.name[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), out.name + 1);
}

void CTransPlugInManager::InitPlugIns()
{
    mData.HostResFile = CurResFile();
    LoadFolder(mPlugInsFolder);
    // Entries with an index up to this count belong to the application; ClearSetPlugIns never goes
    // below it.
    mAppCount = GetCount();
}

void CTransPlugInManager::InitSetPlugIns(const FSSpec& folder)
{
    if (folder.IsNone())
        return;
    // The question comes before loading because Add1PlugIn only looks up the remembered answers
    // and never asks. The guard below drops the loading flag on every way out, an exception
    // included.
    AskAboutSetPlugIns(folder);
    mData.HostResFile = CurResFile();
    mLoadingSetPlugIns = true;
    struct Done {
        Boolean& loading;
        ~Done() { loading = false; }
    } done{mLoadingSetPlugIns};
    LoadFolder(folder);
}

void CTransPlugInManager::LoadFolder(const FSSpec& folder)
{
    const std::unique_ptr<MyFileList> files = CFiler::MakeFileList(&folder, kPlugInCreator, kPlugInFileType, true);
    if (files == nullptr)
        return;
    for (const MyFileInfo& entry : *files)
        Add1PlugIn(entry.spec);
}

std::vector<CPlugInConsent::Seen> CTransPlugInManager::UnansweredPlugIns(const FSSpec& folder) const
{
    std::vector<CPlugInConsent::Seen> unanswered;
    const std::unique_ptr<MyFileList> files = CFiler::MakeFileList(&folder, kPlugInCreator, kPlugInFileType, true);
    if (files == nullptr)
        return unanswered;
    const StResFileSaver saver;
    for (const MyFileInfo& entry : *files) {
        SInt16 refNum = 0;
        std::string whyNot;
        const std::optional<PlugInHeader> header = ReadHeader(entry.spec, refNum, whyNot, nullptr);
        // Only the header was needed, so the fork is closed at once; a loaded plug-in using the
        // same fork keeps it open.
        CloseFork(refNum, nullptr);
        // A file with a bad header, an ID already in the table or a remembered answer needs no
        // question. Add1PlugIn meets the first two cases again and skips those files itself.
        if (!header || FindPlugIn(header->plugInID) != 0 || mSetPlugInConsent.IsAnswered(entry.spec))
            continue;
        if (auto seen = CPlugInConsent::See(entry.spec, header->name))
            unanswered.push_back(std::move(*seen));
    }
    return unanswered;
}

void CTransPlugInManager::AskAboutSetPlugIns(const FSSpec& folder)
{
    // Code that came with a document runs only when the user says so. Files with nothing new
    // to load ask nothing (their damaged files are reported without running anything).
    const std::vector<CPlugInConsent::Seen> unanswered = UnansweredPlugIns(folder);
    if (unanswered.empty())
        return;
    std::vector<Str31> names;
    for (const CPlugInConsent::Seen& seen : unanswered)
        names.push_back(seen.name);
    // One answer covers all the listed files, and without an application behind the manager it
    // counts as a refusal. Refusals are remembered too.
    const Boolean agreed = mApp != nullptr && mApp->AskLoadSetPlugIns(folder, names);
    for (const CPlugInConsent::Seen& seen : unanswered)
        mSetPlugInConsent.Remember(seen, agreed);
}

void CTransPlugInManager::Skip(const FSSpec& file, const std::string& reason)
{
    const auto path = FSpGetPath(file);
    CShowLog::Add("Skipped the transition plug-in " + (path ? path->string() : file.name.ToString()) + ": " + reason
                  + ".");
}

// Works through header, duplicate, consent, library, entry points and start, in that order, so
// that no plug-in code is loaded before the first three have passed. Each failure closes what was
// opened so far. Duplicates and files not agreed to return false without a log line; the other
// failures are logged.
Boolean CTransPlugInManager::Add1PlugIn(const FSSpec& file)
{
    const StResFileSaver saver;
    auto rec = std::make_unique<PlugInRec>();
    rec->file = file;
    std::string whyNot;
    SInt16 refNum = 0;
    std::optional<PlugInHeader> header = ReadHeader(file, refNum, whyNot, &rec->icon);
    // The record is not in the table yet, so there is no owner to exclude: a match found by
    // CloseFork is another plug-in that still needs the fork.
    const auto closeFork = [&] { CloseFork(refNum, nullptr); };
    if (!header) {
        closeFork();
        Skip(file, whyNot);
        return false;
    }
    rec->header = *header;
    rec->frag.resRefNum = refNum;
    // ReadHeader left the plug-in's fork current; the earlier file goes back before anything else
    // looks for resources.
    UseResFile(saver.GetSaved());
    // A set's copy of a plug-in the application has: the first one loaded stays.
    if (FindPlugIn(header->plugInID) != 0) {
        closeFork();
        return false;
    }
    // A set's plug-in is loaded only as the user agreed to it: not when it changed since.
    if (mLoadingSetPlugIns && !mSetPlugInConsent.IsAgreed(file)) {
        closeFork();
        return false;
    }

    Str255 loaderMessage;
    // Asks for a private copy of the fragment, from offset 0 to the end of the file.
    if (GetDiskFragment(file, 0, kCFragGoesToEOF, header->name.Bytes(), kPrivateCFragCopy, &rec->frag.connection,
                        nullptr, &loaderMessage) != noErr) {
        closeFork();
        Skip(file, loaderMessage.IsEmpty() ? std::string("its library cannot be loaded") : loaderMessage.ToString());
        return false;
    }
    // Entry numbers start at 1 and the arrays at 0: k = 3 falls back to "PlugInBeginEffect" and
    // fills entries[2]. Only init, deinit and set-data are required. Another missing entry just
    // stays unset, and its caller tests for that. When several required ones are missing, the log
    // names the last.
    for (SInt16 k = 1; k <= kPlugInEntryCount; ++k) {
        Str255 name;
        {
            const StResFileSaver app(mApp ? mApp->GetAppResRef() : saver.GetSaved());
            GetIndString(name, kEntryPointNamesID, k);
        }
        if (name.IsEmpty())
            name.Assign(kRoleNames[std::size_t(k - 1)]);
        void* address = nullptr;
        if (FindSymbol(rec->frag.connection, name.Bytes(), &address, nullptr) == noErr)
            rec->frag.entries[std::size_t(k - 1)] = address;
        else if (k == kPlugInInit || k == kPlugInDeinit || k == kPlugInSetData)
            whyNot = "it lacks the entry point " + name.ToString();
    }
    // The plug-in is started only when the required entries were found. One that refuses is closed
    // without its deinit entry being called.
    if (whyNot.empty() && !InitPlugIn(*rec))
        whyNot = "it refused to start";
    if (!whyNot.empty()) {
        CloseConnection(&rec->frag.connection);
        closeFork();
        Skip(file, whyNot);
        return false;
    }
    mTable.push_back(std::move(rec));
    return true;
}

Boolean CTransPlugInManager::InitPlugIn(PlugInRec& rec)
{
    const auto init = rec.frag.EntryAs<PlugInInitProc>(kPlugInInit);
    if (init == nullptr)
        return false;
    // The plug-in gets the number of its own open fork, which therefore stays open for as long as
    // it is loaded.
    const UInt8 answer = init(&mData, int16_t(rec.frag.resRefNum));
    RestoreHostResFile();
    return answer == 1;
}

void CTransPlugInManager::DeinitPlugIn(PlugInRec& rec)
{
    if (const auto deinit = rec.frag.EntryAs<PlugInDeinitProc>(kPlugInDeinit)) {
        deinit(&mData);
        RestoreHostResFile();
    }
}

UniqueHandle CTransPlugInManager::GetDefData(PlugInRec& rec)
{
    const auto proc = rec.frag.EntryAs<PlugInGetDefDataProc>(kPlugInGetDefData);
    if (proc == nullptr)
        return nullptr;
    PlugInHandle data = proc(&mData);
    RestoreHostResFile();
    return TakePlugInHandle(data);
}

// Copies the block only when its size is from 0 to kMaxHandleSize and it has bytes, or needs none.
// Size 0 gives an empty handle rather than nullptr. The plug-in's block is freed in every case, so
// the caller must not touch it afterwards.
UniqueHandle CTransPlugInManager::TakePlugInHandle(PlugInHandle data)
{
    if (data == nullptr)
        return nullptr;
    UniqueHandle taken;
    if (data->size >= 0 && Size(data->size) <= kMaxHandleSize && (data->bytes != nullptr || data->size == 0)) {
        taken = NewUniqueHandle(data->size);
        if (taken && data->size > 0)
            std::copy(data->bytes, data->bytes + data->size, taken->bytes.begin());
    }
    PlugInDisposeHandle(data);
    return taken;
}

// The order matters: deinit runs while the plug-in's code and resources are still open, and the
// connection closes last because that code lives in it.
void CTransPlugInManager::Unload(PlugInRec& rec)
{
    DeinitPlugIn(rec);
    rec.icon.reset();
    // The record is passed as owner because it may still be in a list and would otherwise hold its
    // own fork open. Zeroing the number then ends its claim: if two records share fork 7, the
    // first unload leaves it open and the second closes it.
    CloseFork(rec.frag.resRefNum, &rec);
    rec.frag.resRefNum = 0;
    if (rec.frag.connection != nullptr)
        CloseConnection(&rec.frag.connection);
}

void CTransPlugInManager::CloseFork(SInt16 refNum, const PlugInRec* owner) const
{
    // A file's fork opens once, whoever asks: a loaded plug-in of the same file (a set's
    // plug-in loaded again while its earlier load waits for its transitions) still reads it.
    const auto holds = [&](const auto& rec) { return rec.get() != owner && rec->frag.resRefNum == refNum; };
    if (refNum == 0 || std::any_of(mTable.begin(), mTable.end(), holds)
        || std::any_of(mRetired.begin(), mRetired.end(), holds))
        return;
    CloseResFile(refNum);
}

// Both lists are emptied only after all the unloading, so CloseFork can still see which records
// share a fork.
void CTransPlugInManager::ClearPlugIns()
{
    for (auto& rec : mTable)
        Unload(*rec);
    for (auto& rec : mRetired)
        Unload(*rec);
    mTable.clear();
    mRetired.clear();
    mAppCount = 0;
}

void CTransPlugInManager::ClearSetPlugIns()
{
    // Goes from the back, so the last loaded leaves first: with 5 application plug-ins and 8 in
    // all, entries 8, 7 and 6 go.
    while (GetCount() > mAppCount) {
        std::unique_ptr<PlugInRec> rec = std::move(mTable.back());
        mTable.pop_back();
        // Transitions of the set before may still hold instances: their plug-in stays
        // loaded, out of the table, until the last of them goes.
        if (HasInstances(*rec))
            mRetired.push_back(std::move(rec));
        else
            Unload(*rec);
    }
}

// Compares connections rather than IDs, because a retired plug-in and a newly loaded copy of it
// can have the same ID.
Boolean CTransPlugInManager::HasInstances(const PlugInRec& rec) const
{
    return std::any_of(mInstances.begin(), mInstances.end(),
                       [&](const CTransPlugIn* i) { return i->GetConnection() == rec.frag.connection; });
}

void CTransPlugInManager::InstanceMade(CTransPlugIn* instance)
{
    mInstances.push_back(instance);
}

void CTransPlugInManager::InstanceGone(CTransPlugIn* instance)
{
    // The instance must leave the list before the check, or it would keep its own retired plug-in
    // loaded.
    std::erase(mInstances, instance);
    UnloadRetiredWithoutInstances();
}

void CTransPlugInManager::UnloadRetiredWithoutInstances()
{
    for (auto it = mRetired.begin(); it != mRetired.end();) {
        if (HasInstances(**it)) {
            ++it;
            continue;
        }
        Unload(**it);
        it = mRetired.erase(it);
    }
}

// Without an application there is no file to return to, and the current one stays as the plug-in
// left it.
void CTransPlugInManager::RestoreHostResFile() const
{
    if (mApp != nullptr)
        UseResFile(mApp->GetAppResRef());
}

Boolean CTransPlugInManager::GetPlugInFile(SInt32 index, FSSpec& file) const
{
    if (index < 1 || index > GetCount())
        return false;
    file = mTable[std::size_t(index - 1)]->file;
    return true;
}

// Searches the table only, so a retired plug-in is not found and its file can be loaded again. A
// match in the third place returns 3.
SInt32 CTransPlugInManager::FindPlugIn(UInt32 id) const
{
    const auto it = std::find_if(mTable.begin(), mTable.end(),
                                 [id](const auto& rec) { return rec->header.plugInID == id; });
    return it == mTable.end() ? 0 : SInt32(it - mTable.begin() + 1);
}

std::unique_ptr<CTransPlugIn> CTransPlugInManager::CreatePlugIn(UInt32 id, Handle optionData)
{
    const SInt32 index = FindPlugIn(id);
    if (index == 0)
        return nullptr;
    // The instance gets its own copy of the entry addresses and registers itself in its
    // constructor.
    return std::make_unique<CTransPlugIn>(this, mTable[std::size_t(index - 1)]->frag, CopyHandle(optionData));
}

void CTransPlugInManager::AddPlugInsToList(std::vector<ImageTransData>& list)
{
    for (auto& rec : mTable) {
        ImageTransData entry;
        entry.type = kEffectPlugIn;
        entry.name = rec->header.name;
        // The unsigned ID is stored in a signed word; a large one reads as negative, but
        // converting it back to UInt32 gives the same ID.
        entry.words[0] = SInt32(rec->header.plugInID);
        // The icon is only lent: the record keeps it, so the list entry must not use it after the
        // plug-in is unloaded. The default options, by contrast, are a fresh block owned by the
        // entry.
        entry.plugInIcon = rec->icon.get();
        entry.defaultOptionData = GetDefData(*rec);
        list.push_back(std::move(entry));
    }
}
