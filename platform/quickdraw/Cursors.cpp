/*
 * Decodes cursors into images with a hot spot and shows one of them over the whole application.
 * Everything that affects what is seen (the cursor, its ID, the hide level and the obscured flag)
 * sits in one shared state; the calls change that state, and Apply then works out the Qt cursor
 * from it. Changes made before a GUI application exists are kept and take effect at the first
 * Apply after it does.
 */
#include "quickdraw/Cursors.h"

#include "quickdraw/QDInternal.h"
#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

// Kept as an image: a QCursor can only be made once a GUI application exists.
class CursorImage {
public:
    CursorImage(QImage i, QPoint hot) : image(std::move(i)), hotSpot(hot) {}
    QImage image;
    QPoint hotSpot;
};

namespace {

constexpr std::size_t kCursRecordSize = 68;
constexpr std::size_t kCrsrOneBitOffset = 20; // crsr1Data, crsrMask and crsrHotSpot follow
constexpr int kMaxCursorSide = 256;

// The cursor is visible when hideLevel is 0 and obscured is false. A null shown cursor means the
// arrow, and overridden records that this code has already pushed its entry on Qt's stack of
// override cursors.
struct CursorState {
    CursHandle shown;
    ResIDT id = 0;
    int hideLevel = 0;
    bool obscured = false;
    bool overridden = false;
};

CursorState& State()
{
    static CursorState state;
    return state;
}

CursHandle CursorFromRecord(const Cursor& c)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The highest bit is the leftmost pixel, so x = 0 reads bit 15. A set image bit gives
            // black whatever the mask says; the mask only separates white from transparent.
            const bool black = (c.data[std::size_t(y)] >> (15 - x)) & 1;
            const bool opaque = (c.mask[std::size_t(y)] >> (15 - x)) & 1;
            image.setPixel(x, y, black ? 0xFF000000 : opaque ? 0xFFFFFFFF : 0x00000000);
        }
    }
    return std::make_shared<CursorImage>(std::move(image), QPoint(c.hotSpot.h, c.hotSpot.v));
}

Cursor ReadRecord(const UInt8* p)
{
    Cursor c;
    for (std::size_t i = 0; i < 16; ++i) {
        // The record is 32 bytes of image rows, 32 bytes of mask rows and 4 bytes of hot spot: 68
        // in all, which the caller has checked.
        c.data[i] = LoadU16(p + 2 * i);
        c.mask[i] = LoadU16(p + 32 + 2 * i);
    }
    c.hotSpot = Point{LoadS16(p + 64), LoadS16(p + 66)};
    return c;
}

CursHandle FromPNG(const UInt8* data, std::size_t size)
{
    const QImage image = QD::ReadImageData(data, size, kMaxCursorSide);
    if (image.isNull())
        return nullptr;
    // Without a usable "HotSpot" entry the centre is used.
    int h = image.width() / 2;
    int v = image.height() / 2;
    const QStringList hot = image.text("HotSpot").split(',');
    if (hot.size() == 2) {
        // The hot spot is kept inside the image: "3,40" on a 32 x 32 image gives (3, 31). A part
        // that is not a number reads as 0.
        h = std::clamp(hot[0].trimmed().toInt(), 0, image.width() - 1);
        v = std::clamp(hot[1].trimmed().toInt(), 0, image.height() - 1);
    }
    return std::make_shared<CursorImage>(image, QPoint(h, v));
}

// Shows what the state says, when there is an application to show it in.
void Apply()
{
    CursorState& s = State();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QCursor cursor(Qt::ArrowCursor);
    // Hiding and obscuring win over the chosen cursor, which stays in the state and comes back
    // when they end.
    if (s.hideLevel < 0 || s.obscured)
        cursor = QCursor(Qt::BlankCursor);
    else if (s.shown)
        cursor = QCursor(QPixmap::fromImage(s.shown->image), s.shown->hotSpot.x(), s.shown->hotSpot.y());
    if (s.overridden) {
        // Qt stacks override cursors, so ours is pushed once and replaced from then on; pushing
        // every time would grow the stack with each change.
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        s.overridden = true;
    }
}

void Show(CursHandle cursor, ResIDT id)
{
    State().shown = std::move(cursor);
    State().id = id;
    Apply();
}

CursHandle Load(ResType type, ResIDT id)
{
    // The local handle keeps the resource's bytes in hand while they are decoded.
    Handle h = GetResource(type, id);
    return h ? NewCursorFromData(h->bytes.data(), h->bytes.size()) : nullptr;
}

} // namespace

CursHandle NewCursorFromData(const UInt8* data, std::size_t size)
{
    if (!data)
        return nullptr;
    // PNG is recognised by content and goes first, since a PNG can have any length, also one that
    // the size tests below would take for a record.
    if (QD::IsPNG(data, size))
        return FromPNG(data, size);
    if (size == kCursRecordSize)
        return CursorFromRecord(ReadRecord(data));
    // A 'crsr' needs at least 20 + 68 = 88 bytes for its one-bit part to be complete.
    if (size >= kCrsrOneBitOffset + kCursRecordSize)
        return CursorFromRecord(ReadRecord(data + kCrsrOneBitOffset));
    return nullptr;
}

CursHandle GetCursor(ResIDT id) { return Load('CURS', id); }
CCrsrHandle GetCCursor(ResIDT id) { return Load('crsr', id); }

void SetCursor(const Cursor* cursor)
{
    if (cursor)
        Show(CursorFromRecord(*cursor), 0);
}

void SetCursor(const CursHandle& cursor) { Show(cursor, 0); }
void SetCCursor(const CCrsrHandle& cursor) { Show(cursor, 0); }

void InitCursor()
{
    // Both are reset before Show, which applies the state at once.
    State().hideLevel = 0;
    State().obscured = false;
    Show(nullptr, 0);
}

void HideCursor()
{
    --State().hideLevel;
    Apply();
}

void ShowCursor()
{
    // The level stops at 0, so a surplus ShowCursor does not cancel a later HideCursor. After two
    // hides (-2), one show leaves -1 and the cursor still hidden.
    if (State().hideLevel < 0)
        ++State().hideLevel;
    State().obscured = false;
    Apply();
}

void ObscureCursor()
{
    State().obscured = true;
    Apply();
}

void UCursor::SetArrow() { Show(nullptr, 0); }

void UCursor::Set(ResIDT id)
{
    // Setting the cursor that already shows costs no resource lookup. If the last lookup failed,
    // shown is null and the resource is tried again.
    if (id == State().id && State().shown)
        return;
    CursHandle cursor = GetCCursor(id);
    if (!cursor)
        cursor = GetCursor(id);
    Show(cursor, id);
}

ResIDT UCursor::GetCurrentID() { return State().id; }
bool UCursor::IsVisible() { return State().hideLevel >= 0 && !State().obscured; }
bool UCursor::IsObscured() { return State().obscured; }

void UCursor::MouseMoved()
{
    // Tested first, so ordinary mouse moves do not rebuild the cursor.
    if (State().obscured) {
        State().obscured = false;
        Apply();
    }
}
