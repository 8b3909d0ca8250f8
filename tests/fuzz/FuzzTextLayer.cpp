// Draws a stored text layer with a stored text style at a scale taken from the input: two
// scale bytes (sixteenths), a 112-byte text style, then the layer's record and body as a set
// file holds them (CTextLayer::Read). Whatever the bytes, drawing must end without touching
// memory it does not own.
#include "FuzzQt.h"

#include "engine/CTextLayer.h"
#include "quickdraw/LGWorld.h"
#include "streams/LDataStream.h"
#include "tests/engine/TestHost.h"

#include <cstdint>
#include <span>

namespace {

constexpr std::size_t kScaleBytes = 2;
constexpr std::size_t kHeader = kScaleBytes + MyTextStyle::kStoredSize;

// The application as the slides see it, for the whole run: it holds the set's text styles.
TestHost& App()
{
    static TestHost* const host = [] {
        fuzz::MakeQtApplication();
        return new TestHost;
    }();
    return *host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader + TextLayerRec::kStoredSize)
        return 0;
    TestHost& app = App();
    app.GetTextStyleList()->Clear();
    app.GetTextStyleList()->Append(MyTextStyle::Load(data + kScaleBytes));
    LDataStream stored(std::span<const UInt8>(data + kHeader, size - kHeader));
    CTextLayer layer(&app);
    layer.Read(stored, SInt32(size - kHeader));

    // One offscreen world for the whole run: what one input drew does not matter to the next.
    static const Rect frame{0, 0, 150, 200};
    static LGWorld world(frame);
    world.BeginDrawing();
    layer.DrawText(frame, data[0] / 16.0, data[1] / 16.0);
    world.EndDrawing();
    return 0;
}
