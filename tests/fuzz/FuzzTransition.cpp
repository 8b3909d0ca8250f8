// A slide's transition as a set file stores it (its 40-byte record, a plug-in transition's
// option data behind it): any bytes, read as the set file reader reads them, written as the
// effect's parameter atoms as a show does before it runs the effect, read from those atoms as
// the effect sequence reads them, and rendered by the effect's kernel at its start, middle and
// end, at a window's size and at the smallest. Whatever the record holds, the kernels must
// render without a fault, and the atoms must read back into the record they were written from.
#include "effects/EffectAtoms.h"
#include "effects/EffectRenderer.h"
#include "effects/QTAtomContainer.h"
#include "engine/CImageTrans.h"
#include "streams/LDataStream.h"
#include "toolbox/ByteOrder.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Size2 {
    SInt32 width;
    SInt32 height;
};
constexpr Size2 kSizes[] = {{37, 23}, {1, 1}};
constexpr double kMoments[] = {0.0, 0.5, 1.0};

// Three pictures of the largest size: A, B and the destination.
struct Pictures {
    static constexpr SInt32 kWidth = 37;
    static constexpr SInt32 kHeight = 23;
    std::vector<UInt32> a = std::vector<UInt32>(kWidth * kHeight, 0xFF204060u);
    std::vector<UInt32> b = std::vector<UInt32>(kWidth * kHeight, 0xFFE0C0A0u);
    std::vector<UInt32> dest = std::vector<UInt32>(kWidth * kHeight);

    static EffectImage Of(std::vector<UInt32>& pixels)
    {
        return EffectImage{reinterpret_cast<UInt8*>(pixels.data()), kWidth * 4, kWidth, kHeight};
    }
};

// The container a show hands to the effect sequence: the effect's type, then its atoms.
QTAtomContainer EffectContainer(CImageTrans& trans, OSType type)
{
    QTAtomContainer c = nullptr;
    Require(QTNewAtomContainer(&c) == noErr);
    UInt8 what[4];
    StoreU32(what, type);
    Require(QTInsertChild(c, kParentAtomIsContainer, kEffectWhatAtom, 1, 0, sizeof what, what, nullptr) == noErr);
    if (!trans.QT_ParamsToAtom(c)) {
        QTDisposeAtomContainer(c);
        return nullptr;
    }
    return c;
}

void Render(const EffectParameters& params)
{
    static Pictures pictures;
    const EffectImage a = Pictures::Of(pictures.a);
    const EffectImage b = Pictures::Of(pictures.b);
    const EffectImage dest = Pictures::Of(pictures.dest);
    for (const Size2& size : kSizes) {
        EffectRenderer renderer;
        if (renderer.Prepare(params, size.width, size.height) != noErr)
            continue;
        for (const double t : kMoments)
            Require(renderer.Render(a, b, dest, t) == noErr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The set file reader hands over a record only when the slide's bytes hold all of it.
    if (size < MyEffectParamsRec::kStoredSize)
        return 0;
    CImageTrans trans;
    LDataStream stream(std::span<const UInt8>(data, size));
    trans.Read(stream, SInt32(size));
    const MyEffectParamsRec record = trans.GetParamsRec();
    const OSType type = record.type == kEffectRandom ? record.randomPick : record.type;
    const QTAtomContainer c = EffectContainer(trans, type);
    if (c == nullptr)
        return 0;
    if (record.type != kEffectRandom) {
        CImageTrans again;
        again.GetParamsRec() = record;
        if (again.QT_AtomToParams(c))
            Require(again.GetParamsRec() == record);
    }
    const QTAtomReader reader(c->bytes.data(), Size(c->bytes.size()));
    Require(reader.IsValid());
    Render(ReadEffectParameters(reader, kParentAtomIsContainer, type));
    QTDisposeAtomContainer(c);
    return 0;
}
