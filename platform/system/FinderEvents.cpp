/*
 * Plays the Finder's part for Apple events. AESend checks the target and the kind of event,
 * spreads the direct object into items and gives each to Reveal or Open, which turn it into a path
 * and ask Perform for an action. Perform uses the handler stored by SetHandler when there is one,
 * and otherwise Carry, which goes through D-Bus or Qt.
 */
#include "system/FinderEvents.h"

#include "files/Aliases.h"
#include "files/Files.h"
#include "system/Processes.h"
#include "toolbox/MacErrors.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <string>
#include <sys/stat.h>

namespace {

// How long the file manager may take to answer, in milliseconds.
constexpr int kFileManagerTimeout = 5000;

// The static is built at first use, so a handler can be set whatever the order in which the
// program's globals are initialised.
UFinderDesktop::Handler& TestHandler()
{
    static UFinderDesktop::Handler handler;
    return handler;
}

bool Perform(UFinderDesktop::EAction action, const std::filesystem::path& path)
{
    // An empty std::function tests false, so setting nullptr leads back to Carry.
    if (TestHandler())
        return TestHandler()(action, path);
    return UFinderDesktop::Carry(action, path);
}

bool ShowInFileManager(const std::filesystem::path& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes URIs rather than plain paths, in a list, followed by a second string
    // argument.
    call << QStringList{QUrl::fromLocalFile(QString::fromStdString(path.string())).toString()} << QString();
    // Blocks the calling thread until the answer or the timeout. A failure comes back as a message
    // of another type, so it gives false and Reveal goes on to the folder.
    const QDBusMessage answer = bus.call(call, QDBus::Block, kFileManagerTimeout);
    return answer.type() == QDBusMessage::ReplyMessage;
}

bool OpenWithDesktop(const std::filesystem::path& path)
{
    // Opening a URL through Qt needs the application object; without one the action just fails.
    if (qGuiApp == nullptr)
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

// A program or a desktop launcher would run rather than open.
bool IsLauncher(const std::filesystem::path& path)
{
    struct stat info {};
    // What cannot be examined or is no regular file, such as a folder, counts as a launcher too,
    // so Open refuses it.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
        return true;
    std::string extension = path.extension().string();
    // Lower case catches "Tool.DESKTOP" as well. The unsigned char parameter matters: tolower is
    // undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".desktop";
}

bool IsFinder(const AEAddressDesc& address)
{
    if (address.descriptorType == typeApplSignature && address.data.size() == 4) {
        // The first byte is the highest: bytes 1, 2, 3, 4 make 0x01020304 whatever the machine's
        // byte order.
        const OSType signature = OSType(address.data[0]) << 24 | OSType(address.data[1]) << 16
                                 | OSType(address.data[2]) << 8 | OSType(address.data[3]);
        return signature == kFinderSignature;
    }
    if (address.descriptorType == typeProcessSerialNumber && address.data.size() == sizeof(ProcessSerialNumber)) {
        ProcessSerialNumber psn;
        // The bytes are taken in the struct's own memory layout, without any swapping; the size
        // check above makes them fit exactly.
        std::copy(address.data.begin(), address.data.end(), reinterpret_cast<UInt8*>(&psn));
        return psn == FinderProcess();
    }
    return false;
}

// The path of a file named by an item of the event: a file specification or an alias.
OSErr ItemPath(const AEDesc& item, std::filesystem::path& path)
{
    FSSpec spec;
    if (item.descriptorType == typeFSS && item.data.size() == kFSSpecStoredSize) {
        spec = LoadFSSpec(item.data.data());
    } else if (item.descriptorType == typeAlias) {
        HandleBlock alias;
        alias.bytes = item.data;
        Boolean changed = false;
        if (const OSErr err = ResolveAlias(nullptr, &alias, spec, changed); err != noErr)
            return err;
    } else {
        return errAEWrongDataType;
    }
    const auto found = FSpGetPath(spec);
    // Having a path is not enough, the item must exist too. The caller's path is set only on
    // success.
    if (!found || !FSpExists(spec))
        return fnfErr;
    path = *found;
    return noErr;
}

OSErr Reveal(const AEDesc& item)
{
    std::filesystem::path path;
    if (const OSErr err = ItemPath(item, path); err != noErr)
        return err;
    if (Perform(UFinderDesktop::EAction::ShowItem, path))
        return noErr;
    // Without a file manager that answers, the folder that holds the item opens.
    return Perform(UFinderDesktop::EAction::OpenFolder, path.parent_path()) ? noErr : fnfErr;
}

OSErr Open(const AEDesc& item)
{
    std::filesystem::path path;
    if (const OSErr err = ItemPath(item, path); err != noErr)
        return err;
    // Tested before Perform, so a launcher is refused even when a handler stands in for the
    // desktop.
    if (IsLauncher(path))
        return paramErr;
    return Perform(UFinderDesktop::EAction::OpenFile, path) ? noErr : fnfErr;
}

} // namespace

OSErr AESend(const AppleEvent& event, AppleEvent& reply, AESendMode, AESendPriority, SInt32)
{
    // The reply is emptied before the event is read, so the two must be different objects.
    reply = AEDesc();
    if (event.descriptorType != typeAppleEvent || event.address.size() != 1 || !IsFinder(event.address.front()))
        return connectionInvalid;
    // Class and ID must both match; either one alone ends in errAEEventNotHandled.
    const bool reveal = event.eventClass == kAEMiscStandards && event.eventID == kAEMakeObjectsVisible;
    const bool open = event.eventClass == kCoreEventClass && event.eventID == kAEOpenDocuments;
    if (!reveal && !open)
        return errAEEventNotHandled;
    AEDesc direct;
    if (const OSErr err = AEGetParamDesc(event, keyDirectObject, typeWildCard, direct); err != noErr)
        return err;
    std::vector<AEDesc> items;
    // A direct object that is no list is handled as a list of one.
    if (direct.descriptorType == typeAEList)
        items = direct.items;
    else
        items.push_back(direct);
    if (items.empty())
        return errAEWrongDataType;
    OSErr first = noErr;
    // A failed item does not stop the others: with results noErr, fnfErr and paramErr all three
    // are tried, and fnfErr is returned.
    for (const AEDesc& item : items) {
        const OSErr err = reveal ? Reveal(item) : Open(item);
        if (first == noErr)
            first = err;
    }
    return first;
}

void UFinderDesktop::SetHandler(Handler handler)
{
    TestHandler() = std::move(handler);
}

bool UFinderDesktop::Carry(EAction action, const std::filesystem::path& path)
{
    switch (action) {
    case EAction::ShowItem: return ShowInFileManager(path);
    case EAction::OpenFolder:
    case EAction::OpenFile: return OpenWithDesktop(path);
    }
    return false;
}
