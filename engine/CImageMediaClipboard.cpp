// A slide's picture on the clipboard: its poster on its background colour with its text
// layer, without the master slide.
#include "engine/CImageMedia.h"

#include "engine/CEngineHost.h"
#include "engine/ShowOptions.h"
#include "framework/LClipboard.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <new>

namespace {

// The world's pixels recorded as a picture; nullptr when none could be made.
PicHandle RecordWorld(LGWorld& world, const Rect& r)
{
    GrafPtr port = world.GetMacGWorld();
    OpenPicture(r);
    CopyBits(port, port, r, r, srcCopy, nullptr);
    return ClosePicture();
}

} // namespace

void CImageMedia::CopyImageIntoClipboard()
{
    Rect r;
    GetPosterRect(r);
    try {
        LGWorld world(r, 32, useTempMem);
        world.BeginDrawing();
        RGBColor color = sApp != nullptr ? sApp->GetShowOptions()->backColor : RGBColor{};
        if (mUseBackColor)
            color = mBackColor;
        RGBForeColor(&color);
        PaintRect(r);
        if (const UniquePicture poster{GetPoster()})
            DrawPicture(poster.get(), r);
        if (mTextLayer)
            mTextLayer->DrawText(r, 1.0, 1.0);
        const UniquePicture picture{RecordWorld(world, r)};
        world.EndDrawing();
        if (!picture)
            return;
        const UniqueHandle bytes = PictureToHandle(picture.get());
        if (bytes)
            LClipboard::SetData('PICT', bytes->bytes.data(), Size(bytes->bytes.size()), true);
    } catch (const LException& e) {
        if (e.GetErrorCode() != memFullErr)
            throw;
        CEngineHost::ShowMemoryWarning();
    } catch (const std::bad_alloc&) {
        CEngineHost::ShowMemoryWarning();
    }
}
