// An icon file as the icon registry reads it (every picture it holds, by Qt's image readers):
// any bytes give an icon of pictures that are not empty, or an error; a registered icon is
// found by its creator and type until it is released and unregistered.
#include "FuzzSupport.h"

#include "files/Files.h"
#include "quickdraw/IconServices.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/MacErrors.h"

#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::FilesFolder() / "icon.icns";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    FSSpec file;
    fuzz::Require(FSpFromPath(path, file) == noErr);
    IconRef icon = nullptr;
    const OSErr err = RegisterIconRefFromIconFile('fuzz', 'icon', file, &icon);
    if (err != noErr) {
        fuzz::Require(icon == nullptr && !IsIconRegistered('fuzz', 'icon'));
        return 0;
    }
    const std::vector<QImage> images = IconRefImages(icon);
    fuzz::Require(!images.empty());
    for (const QImage& image : images)
        fuzz::Require(!image.isNull() && image.width() > 0 && image.height() > 0);
    fuzz::Require(IsIconRegistered('fuzz', 'icon'));
    fuzz::Require(ReleaseIconRef(icon) == noErr && UnregisterIconRef('fuzz', 'icon') == noErr);
    fuzz::Require(!IsIconRegistered('fuzz', 'icon'));
    return 0;
}
