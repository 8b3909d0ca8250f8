// Blinds: an example transition plug-in for SlidaraLive. The slide coming in shows through
// slats that open like a venetian blind, across or down. Its option data (8 bytes,
// big-endian) holds the number of slats and whether they run down (vertical) or across.
// It shows its options in a small Qt dialog, as the program itself is a Qt program.
#include "SlidaraPlugIn.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int32_t kDataSize = 8;
constexpr int32_t kFewestSlats = 2;
constexpr int32_t kMostSlats = 40;

struct Options {
    int32_t slats = 12;
    bool vertical = false;
};

Options gOptions;

int32_t LoadBigEndian(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

void StoreBigEndian(unsigned char* p, int32_t v)
{
    const uint32_t u = uint32_t(v);
    p[0] = (unsigned char)(u >> 24);
    p[1] = (unsigned char)(u >> 16);
    p[2] = (unsigned char)(u >> 8);
    p[3] = (unsigned char)u;
}

PlugInHandle Pack(const Options& o)
{
    PlugInHandle h = PlugInNewHandle(kDataSize);
    if (h) {
        StoreBigEndian(h->bytes, o.slats);
        StoreBigEndian(h->bytes + 4, o.vertical ? 1 : 0);
    }
    return h;
}

bool Usable(const PlugInPort* port)
{
    return port && port->baseAddr && port->pixelFormat == kPlugInPixelFormatARGB32 && port->rowBytes > 0;
}

// The pixels of a row of the port (in the port's own coordinates), from column `left`.
uint32_t* Row(const PlugInPort* port, int row, int left)
{
    return reinterpret_cast<uint32_t*>(port->baseAddr + ptrdiff_t(row - port->bounds.top) * port->rowBytes) +
           (left - port->bounds.left);
}

} // namespace

extern "C" {

PLUGIN_EXPORT PlugInBoolean PlugInInit(PlugInData*, int16_t)
{
    gOptions = Options{};
    return 1;
}

PLUGIN_EXPORT void PlugInDeinit(PlugInData*) {}

PLUGIN_EXPORT PlugInBoolean PlugInSetData(PlugInData*, PlugInHandle optionData)
{
    if (optionData == nullptr || optionData->size < kDataSize)
        return 0; // keep the options as they are
    gOptions.slats = std::clamp(LoadBigEndian(optionData->bytes), kFewestSlats, kMostSlats);
    gOptions.vertical = LoadBigEndian(optionData->bytes + 4) != 0;
    return 1;
}

PLUGIN_EXPORT PlugInBoolean PlugInBeginEffect(PlugInData* data)
{
    return data->Steps > 0 && Usable(data->SrcA) && Usable(data->SrcB) && Usable(data->Dest);
}

PLUGIN_EXPORT PlugInBoolean PlugInRunEffect(PlugInData* data, int32_t step)
{
    const PlugInRect r = data->GWRect;
    const PlugInPort* ports[] = {data->SrcA, data->SrcB, data->Dest};
    // Only where all three pictures have pixels.
    int top = r.top, left = r.left, bottom = r.bottom, right = r.right;
    for (const PlugInPort* p : ports) {
        top = std::max<int>(top, p->bounds.top);
        left = std::max<int>(left, p->bounds.left);
        bottom = std::min<int>(bottom, p->bounds.bottom);
        right = std::min<int>(right, p->bounds.right);
    }
    if (top >= bottom || left >= right)
        return 1;
    const double open = std::clamp(double(step) / data->Steps, 0.0, 1.0);
    const int length = gOptions.vertical ? right - left : bottom - top;
    for (int y = top; y < bottom; ++y) {
        uint32_t* out = Row(data->Dest, y, left);
        const uint32_t* a = Row(data->SrcA, y, left);
        const uint32_t* b = Row(data->SrcB, y, left);
        for (int x = 0; x < right - left; ++x) {
            const int along = gOptions.vertical ? x : y - top;
            // Where in its slat the pixel lies, 0..1: each slat opens from its top (left) edge.
            const double inSlat = double(along) * gOptions.slats / length;
            out[x] = inSlat - int(inSlat) < open ? b[x] : a[x];
        }
    }
    return 1;
}

PLUGIN_EXPORT PlugInBoolean PlugInEndEffect(PlugInData*)
{
    return 1;
}

PLUGIN_EXPORT PlugInBoolean PlugInDoOption(PlugInData*)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Blinds"));
    auto* slats = new QSpinBox(&dialog);
    slats->setObjectName(QStringLiteral("slats"));
    slats->setRange(kFewestSlats, kMostSlats);
    slats->setValue(gOptions.slats);
    auto* direction = new QComboBox(&dialog);
    direction->setObjectName(QStringLiteral("direction"));
    direction->addItem(QStringLiteral("Across"));
    direction->addItem(QStringLiteral("Down"));
    direction->setCurrentIndex(gOptions.vertical ? 1 : 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Slats:"), slats);
    form->addRow(QStringLiteral("Slats run:"), direction);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    gOptions.slats = slats->value();
    gOptions.vertical = direction->currentIndex() == 1;
    return 1;
}

PLUGIN_EXPORT int32_t PlugInGetDataSize(PlugInData*)
{
    return kDataSize;
}

PLUGIN_EXPORT PlugInHandle PlugInGetDefData(PlugInData*)
{
    return Pack(Options{});
}

PLUGIN_EXPORT PlugInHandle PlugInGetData(PlugInData*)
{
    return Pack(gOptions);
}

} // extern "C"
