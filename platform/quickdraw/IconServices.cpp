/*
 * Keeps a registry of icons read from files, found by creator and type, and hands out counted
 * references to them. Registering gives an icon both a registration and a reference; GetIconRef
 * adds references, ReleaseIconRef takes them back and UnregisterIconRef takes back registrations.
 * An icon lives until both counts are zero, so references stay usable after it has left the
 * registry. One mutex guards the registry and the counts.
 */
#include "quickdraw/IconServices.h"

#include "files/Files.h"
#include "quickdraw/QtBridge.h"

#include "toolbox/MacErrors.h"

#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

// The registry holds an icon exactly as long as registrations is above 0; references counts what
// callers have still to release.
struct OpaqueIconRef {
    OSType creator = 0;
    OSType type = 0;
    std::vector<QImage> sizes;   // smallest first
    int references = 0;
    int registrations = 0;
};

namespace {

// An icon file holds a handful of sizes; a file that claims more is read no further.
constexpr int kMostSizes = 32;

std::mutex gMutex;
std::map<std::pair<OSType, OSType>, IconRef> gRegistry;

// Every picture of the icon file, smallest first; none when it holds none that can be read.
std::vector<QImage> ReadIconFile(const std::filesystem::path& path)
{
    std::vector<QImage> sizes;
    QImageReader reader(QString::fromStdString(path.string()));
    for (int n = 0; n < kMostSizes; ++n) {
        QImage image = reader.read();
        // A picture that cannot be read is skipped, and the reader goes on to the next one.
        if (!image.isNull())
            sizes.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        if (!reader.jumpToNextImage())
            break;
    }
    // Sorted by width alone; pictures of equal width come in no fixed order.
    std::sort(sizes.begin(), sizes.end(), [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
    return sizes;
}

// The caller holds gMutex. With no registrations left the icon is already out of the registry, so
// deleting it leaves no stale entry behind.
void DeleteWhenDone(IconRef icon)
{
    if (icon->references <= 0 && icon->registrations <= 0)
        delete icon;
}

} // namespace

OSErr RegisterIconRefFromIconFile(OSType creator, OSType iconType, const FSSpec& iconFile, IconRef* outIconRef)
{
    if (outIconRef == nullptr)
        return paramErr;
    *outIconRef = nullptr;
    // Held while the file is read too, so two threads registering the same pair cannot both add an
    // icon; other icon calls wait meanwhile.
    const std::lock_guard lock(gMutex);
    // A pair already registered keeps its first icon, and the given file is not looked at.
    // Registering twice gives counts of 2 and 2, so it takes two unregisters and two releases to
    // free the icon.
    if (const auto found = gRegistry.find({creator, iconType}); found != gRegistry.end()) {
        IconRef icon = found->second;
        ++icon->registrations;
        ++icon->references;
        *outIconRef = icon;
        return noErr;
    }
    const std::optional<std::filesystem::path> path = FSpGetPath(iconFile);
    std::error_code ec;
    // The error code form reports a failed check as false instead of throwing.
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return fnfErr;
    std::vector<QImage> sizes = ReadIconFile(*path);
    if (sizes.empty())
        return noSuchIconErr;
    // The two counts start at 1: one reference for the caller and one registration for the
    // registry.
    auto* icon = new OpaqueIconRef{creator, iconType, std::move(sizes), 1, 1};
    gRegistry[{creator, iconType}] = icon;
    *outIconRef = icon;
    return noErr;
}

OSErr GetIconRef(SInt16, OSType creator, OSType iconType, IconRef* outIconRef)
{
    if (outIconRef == nullptr)
        return paramErr;
    const std::lock_guard lock(gMutex);
    const auto found = gRegistry.find({creator, iconType});
    if (found == gRegistry.end()) {
        *outIconRef = nullptr;
        return noSuchIconErr;
    }
    ++found->second->references;
    *outIconRef = found->second;
    return noErr;
}

OSErr ReleaseIconRef(IconRef iconRef)
{
    if (iconRef == nullptr)
        return invalidIconRefErr;
    const std::lock_guard lock(gMutex);
    // A registered icon may have no references left; releasing it once more is refused rather than
    // taking the count below zero.
    if (iconRef->references <= 0)
        return invalidIconRefErr;
    --iconRef->references;
    DeleteWhenDone(iconRef);
    return noErr;
}

OSErr UnregisterIconRef(OSType creator, OSType iconType)
{
    const std::lock_guard lock(gMutex);
    const auto found = gRegistry.find({creator, iconType});
    if (found == gRegistry.end())
        return noSuchIconErr;
    IconRef icon = found->second;
    if (--icon->registrations <= 0) {
        // Erased before the possible delete, so that no lookup can find a freed icon. If
        // references remain, the last ReleaseIconRef deletes it, and registering the pair again
        // makes a separate icon.
        gRegistry.erase(found);
        DeleteWhenDone(icon);
    }
    return noErr;
}

Boolean IsIconRegistered(OSType creator, OSType iconType)
{
    const std::lock_guard lock(gMutex);
    return gRegistry.contains({creator, iconType});
}

std::vector<QImage> IconRefImages(IconRef iconRef)
{
    const std::lock_guard lock(gMutex);
    // The list is copied under the lock, so the caller can use it after the icon is released; the
    // QImages share their pixels, which keeps the copy cheap.
    return iconRef != nullptr ? iconRef->sizes : std::vector<QImage>();
}
