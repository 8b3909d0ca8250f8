// The transition runner of the shows: the transition in force rendered in 30 steps from the
// previous image to the current one, straight into the show window's port, through an effect
// sequence of the platform's visual effects. The effect runs with its type's parameters.
#include "engine/CImageTrack.h"

#include "effects/EffectAtoms.h"
#include "effects/EffectSequence.h"
#include "events/KeyCodes.h"
#include "framework/LWindow.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDPorts.h"

namespace {

constexpr SInt32 kEffectSteps = 30;
constexpr OSType kRandomEffect = '?\?\?\?';
constexpr OSType kPlugInEffect = 'cvtp';

} // namespace

struct CImageTrack::EffectRun {
    ImageDescriptionHandle effect;
    ImageDescriptionHandle sourceA;
    ImageDescriptionHandle sourceB;
    QTAtomContainer container = nullptr;
    ImageSequence sequence = nullptr;
    TimeBase timeBase = nullptr;
    // A show rectangle that does not start at the port's top-left corner (the preview's
    // frame) is rendered here first, then copied to its place.
    std::unique_ptr<LGWorld> stage;

    ~EffectRun()
    {
        if (sequence != nullptr)
            CDSequenceEnd(sequence);
        if (container != nullptr)
            QTDisposeAtomContainer(container);
        if (timeBase != nullptr)
            DisposeTimeBase(timeBase);
    }
};

void CImageTrack::EffectRunDeleter::operator()(EffectRun* run) const
{
    delete run;
}

SInt32 CImageTrack::BeginEffect(CImageMedia*, CImageMedia*)
{
    mEffect.reset();
    if (mCurTrans == nullptr || mShowWindow == nullptr || mPrevWorld == nullptr || mCurWorld == nullptr)
        return paramErr;
    const MyEffectParamsRec& params = mCurTrans->GetParamsRec();
    if (params.type == kPlugInEffect)
        return 1; // plug-in transitions run through the plug-in host
    OSType type = params.type;
    if (type == kRandomEffect)
        type = params.randomPick != 0 ? params.randomPick : OSType(kCrossFadeEffect);

    std::unique_ptr<EffectRun, EffectRunDeleter> run(new EffectRun);
    OSErr err = MakeImageDescriptionForEffect(type, &run->effect);
    if (err != noErr)
        return err;
    run->effect->width = mShowRect.Width();
    run->effect->height = mShowRect.Height();
    if ((err = QTNewAtomContainer(&run->container)) != noErr)
        return err;
    if ((err = WriteEffectParameters(run->container, EffectParameters::Defaults(type))) != noErr)
        return err;
    // The two sources by name, as four big-endian bytes each.
    constexpr UInt8 kSourceNames[2][4] = {{'s', 'r', 'c', 'A'}, {'s', 'r', 'c', 'B'}};
    for (QTAtomID id = 1; id <= 2; ++id)
        if ((err = QTInsertChild(run->container, kParentAtomIsContainer, 'src ', id, 0, 4, kSourceNames[id - 1],
                                 nullptr))
            != noErr)
            return err;
    GrafPtr destination = mShowWindow->GetMacPort();
    if (mShowRect.left != 0 || mShowRect.top != 0) {
        run->stage = std::make_unique<LGWorld>(Rect{0, 0, SInt16(mShowRect.Height()), SInt16(mShowRect.Width())});
        destination = run->stage->GetMacGWorld();
    }
    err = DecompressSequenceBeginS(&run->sequence, run->effect.get(), run->container->bytes.data(),
                                   SInt32(run->container->bytes.size()), destination, nullptr, nullptr, nullptr,
                                   srcCopy, nullptr, 0, codecNormalQuality, anyCodec);
    if (err != noErr)
        return err;
    const struct {
        LGWorld* world;
        OSType name;
        ImageDescriptionHandle* desc;
    } sources[] = {{mPrevWorld, 'srcA', &run->sourceA}, {mCurWorld, 'srcB', &run->sourceB}};
    for (const auto& source : sources) {
        PixMapHandle pixMap = GetGWorldPixMap(source.world->GetMacGWorld());
        ImageSequenceDataSource dataSource = nullptr;
        if ((err = MakeImageDescriptionForPixMap(pixMap, source.desc)) != noErr
            || (err = CDSequenceNewDataSource(run->sequence, &dataSource, source.name, 1, source.desc->get(), nullptr,
                                              nullptr))
                   != noErr
            || (err = CDSequenceSetSourceData(dataSource, GetPixBaseAddr(pixMap), (*source.desc)->dataSize)) != noErr)
            return err;
    }
    run->timeBase = NewTimeBase();
    SetTimeBaseRate(run->timeBase, 0);
    if ((err = CDSequenceSetTimeBase(run->sequence, run->timeBase)) != noErr)
        return err;
    mEffect = std::move(run);
    return noErr;
}

OSErr CImageTrack::Run1Effect(SInt32 step)
{
    if (mEffect == nullptr || mEffect->sequence == nullptr)
        return noErr;
    SetTimeBaseValue(mEffect->timeBase, step, kEffectSteps);
    ICMFrameTimeRecord time;
    time.value = step;
    time.scale = kEffectSteps;
    time.duration = kEffectSteps;
    time.recordSize = sizeof(ICMFrameTimeRecord);
    time.frameNumber = 1;
    time.flags = icmFrameTimeHasVirtualStartTimeAndDuration;
    time.virtualDuration = kEffectSteps;
    const OSErr err = DecompressSequenceFrameWhen(mEffect->sequence, mEffect->container->bytes.data(),
                                                  SInt32(mEffect->container->bytes.size()), 0, nullptr, nullptr, &time);
    if (mEffect->stage != nullptr)
        mEffect->stage->CopyImage(mShowWindow->GetMacPort(), mShowRect, srcCopy);
    return err;
}

OSErr CImageTrack::RunEffect()
{
    OSErr err = noErr;
    for (SInt32 step = 1; step <= kEffectSteps; ++step) {
        err = Run1Effect(step);
        QDFlushPortBuffer(mShowWindow->GetMacPort(), nullptr);
        if (CheckKey(kKeyEscape))
            break;
        SpendTime(EventRecord{});
        if (err != noErr)
            break;
    }
    return err;
}

void CImageTrack::EndEffect()
{
    mEffect.reset();
}
