// The transition runner: one slide's picture turns into the next one's in the show window (in
// thirty steps) or in the movie export's image (one step a movie frame), through the
// transition's visual effect (an effect sequence reading the two offscreen pictures in place
// and drawing into the destination's own pixels) or its plug-in.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CImageTrans.h"
#include "engine/CTransPlugInManager.h"
#include "events/Events.h"
#include "quickdraw/LGWorld.h"
#include "toolbox/ByteOrder.h"

namespace {

constexpr SInt8 kSourceNone = 0;
constexpr SInt8 kSourcePicture = 1;
constexpr SInt8 kSourceMovie = 2;
constexpr OSType kAppleVendor = 'appl';
// Positive, so it can be told apart from noErr, which is 0, and from toolbox errors such as
// paramErr, which are negative.
constexpr SInt32 kPlugInCannotBegin = 1;

// The child goes directly under the container's root. Type and id together identify it, which is
// how two kEffectSourceAtom children with ids 1 and 2 can stand side by side.
OSErr InsertOSType(QTAtomContainer c, QTAtomType type, QTAtomID id, OSType value)
{
    UInt8 bytes[4];
    StoreU32(bytes, value);
    return QTInsertChild(c, kParentAtomIsContainer, type, id, 0, sizeof bytes, bytes, nullptr);
}

// A missing picture becomes a null port, so a plug-in can be started with only one picture, while
// BeginQTEffect refuses to start without both.
GrafPtr PortOf(LGWorld* world)
{
    return world ? world->GetMacGWorld() : nullptr;
}

} // namespace

// Prepares a run from mStage and returns noErr once Run1Effect can draw. Without a transition or a
// destination it returns paramErr. EndEffect has to follow a successful start.
SInt32 CImageTrack::BeginEffect(CImageMedia* from, CImageMedia* to)
{
    ReleaseEffect(); // whatever an earlier run left
    // Set before the early returns. A stage that gives no positive count gets kEffectSteps.
    mEffectStepCount = mStage.steps > 0 ? mStage.steps : kEffectSteps;
    if (mStage.trans == nullptr || mStage.dest == nullptr)
        return paramErr;
    const MyEffectParamsRec& params = mStage.trans->GetParamsRec();
    if (params.type == kEffectPlugIn) {
        CTransPlugIn* plugIn = mStage.trans->GetPlugIn();
        return plugIn ? BeginPlugInEffect(*plugIn, from, to) : kPlugInCannotBegin;
    }
    // For a random transition params.type stays kEffectRandom. The effect to build is the pick
    // already stored in the record; none is drawn here.
    const OSErr err = BeginQTEffect(params.type == kEffectRandom ? params.randomPick : params.type);
    // BeginQTEffect returns at its first error with whatever it has built so far, and this call
    // disposes of it.
    if (err != noErr)
        ReleaseEffect();
    return err;
}

// The manager's data block is filled completely before SetData and BeginEffect are called on the
// plug-in.
SInt32 CImageTrack::BeginPlugInEffect(CTransPlugIn& plugIn, CImageMedia* from, CImageMedia* to)
{
    CTransPlugInManager* manager = mApp ? mApp->GetTransPlugInManager() : nullptr;
    if (manager == nullptr)
        return kPlugInCannotBegin;
    // For a null slide the spec stays as constructed and only the type tells that there is no
    // source.
    const auto source = [](CImageMedia* slide, FSSpec& spec) {
        if (slide == nullptr)
            return kSourceNone;
        slide->GetFile(spec);
        return slide->IsMovie() ? kSourceMovie : kSourcePicture;
    };
    FSSpec specA;
    FSSpec specB;
    const SInt8 typeA = source(from, specA);
    const SInt8 typeB = source(to, specB);
    manager->SetPlugInData_ShowType(mStage.showType);
    manager->SetPlugInData_Steps(mEffectStepCount);
    manager->SetPlugInData_GWRect(mStage.rect);
    manager->SetPlugInData_SrcA(PortOf(mStage.imageA));
    manager->SetPlugInData_SrcASpec(specA);
    manager->SetPlugInData_SrcAType(typeA);
    manager->SetPlugInData_SrcB(PortOf(mStage.imageB));
    manager->SetPlugInData_SrcBSpec(specB);
    manager->SetPlugInData_SrcBType(typeB);
    manager->SetPlugInData_Dest(mStage.dest);
    manager->SetPlugInData_DestType(mStage.destType);
    plugIn.SetData();
    if (!plugIn.BeginEffect()) {
        // mEffectPlugIn is not set yet, so ReleaseEffect would skip the ports; they have to be
        // cleared here.
        manager->ClearPlugInDataPorts();
        return kPlugInCannotBegin;
    }
    // Set only after the plug-in has begun, because Run1Effect and EndEffect take a non-null
    // pointer as the sign of a running plug-in.
    mEffectPlugIn = &plugIn;
    return noErr;
}

// Each object goes into a member as soon as it is made, so that ReleaseEffect can find it after an
// early return.
OSErr CImageTrack::BeginQTEffect(OSType type)
{
    if (mStage.imageA == nullptr || mStage.imageB == nullptr)
        return paramErr;
    if (const OSErr err = MakeImageDescriptionForEffect(type, &mEffectDesc))
        return err;
    mEffectDesc->vendor = kAppleVendor;
    mEffectDesc->temporalQuality = codecNormalQuality;
    mEffectDesc->spatialQuality = codecNormalQuality;
    // The stage rectangle is taken to start at 0,0, so its right and bottom edges serve as width
    // and height.
    mEffectDesc->width = mStage.rect.right;
    mEffectDesc->height = mStage.rect.bottom;

    if (const OSErr err = QTNewAtomContainer(&mEffectContainer))
        return err;
    // The names 'srcA' and 'srcB' stored here must match those given to CDSequenceNewDataSource
    // below, since the effect finds its two pictures by them.
    OSErr err = InsertOSType(mEffectContainer, kEffectWhatAtom, 1, type);
    if (err == noErr)
        err = InsertOSType(mEffectContainer, kEffectSourceAtom, 1, 'srcA');
    if (err == noErr)
        err = InsertOSType(mEffectContainer, kEffectSourceAtom, 2, 'srcB');
    if (err == noErr && !mStage.trans->QT_ParamsToAtom(mEffectContainer))
        err = paramErr;
    if (err != noErr)
        return err;

    // The container must be complete by now, because its bytes and size are passed as the effect's
    // data here and again at each step.
    err = DecompressSequenceBeginS(&mEffectSequence, mEffectDesc.get(), mEffectContainer->bytes.data(),
                                   SInt32(mEffectContainer->bytes.size()), mStage.dest, nullptr, nullptr, nullptr,
                                   srcCopy, nullptr, 0, codecNormalQuality, anyCodec);
    if (err != noErr)
        return err;
    // The tuples hold addresses of the description members, so the descriptions outlive this loop.
    // The sequence keeps pointing at the pixels, so neither offscreen world may be freed or
    // reallocated before the sequence ends.
    for (auto [world, name, desc] : {std::tuple{mStage.imageA, OSType('srcA'), &mSrcADesc},
                                     std::tuple{mStage.imageB, OSType('srcB'), &mSrcBDesc}}) {
        PixMapHandle pixMap = GetGWorldPixMap(world->GetMacGWorld());
        if ((err = MakeImageDescriptionForPixMap(pixMap, desc)) != noErr)
            return err;
        ImageSequenceDataSource source = nullptr;
        if ((err = CDSequenceNewDataSource(mEffectSequence, &source, name, 1, desc->get(), nullptr, nullptr)) != noErr)
            return err;
        // The pictures' own pixels, read in place at every step.
        if ((err = CDSequenceSetSourceData(source, GetPixBaseAddr(pixMap), (*desc)->dataSize)) != noErr)
            return err;
    }
    mEffectTimeBase = NewTimeBase();
    if ((err = GetMoviesError()) != noErr)
        return err;
    // At rate 0 the clock stands still. Run1Effect sets the time itself, so progress depends on
    // the step number and not on how long drawing takes.
    SetTimeBaseRate(mEffectTimeBase, 0);
    return CDSequenceSetTimeBase(mEffectSequence, mEffectTimeBase);
}

// Draws a single step, counted from 1 to mEffectStepCount. When nothing has been begun it draws
// nothing and still returns noErr.
OSErr CImageTrack::Run1Effect(SInt32 step)
{
    mEffectStep = step;
    if (mEffectPlugIn != nullptr) {
        mEffectPlugIn->RunEffect(step);
        return noErr;
    }
    if (mEffectContainer == nullptr || mEffectSequence == nullptr)
        return noErr;
    // The step count is the time scale and also the virtual duration. With 30 steps, step 15 is
    // time 15/30, half of the transition, and step 30 is its end.
    SetTimeBaseValue(mEffectTimeBase, step, mEffectStepCount);
    ICMFrameTimeRecord time;
    time.value = step;
    time.scale = mEffectStepCount;
    time.base = nullptr;
    time.duration = mEffectStepCount;
    time.rate = 0;
    time.recordSize = sizeof time;
    time.frameNumber = 1;
    // This flag makes the virtual start and duration below count.
    time.flags = icmFrameTimeHasVirtualStartTimeAndDuration;
    time.virtualStartTime = 0;
    time.virtualDuration = mEffectStepCount;
    return DecompressSequenceFrameWhen(mEffectSequence, mEffectContainer->bytes.data(),
                                       SInt32(mEffectContainer->bytes.size()), 0, nullptr, nullptr, &time);
}

// Escape is looked at after a step is drawn, so at least one step appears, and stopping that way
// still returns that step's result. The effect stays open for EndEffect.
OSErr CImageTrack::RunEffect()
{
    OSErr result = noErr;
    // No pause between steps: the window's flush shows one step per display refresh.
    for (SInt32 step = 1; step <= mEffectStepCount; ++step) {
        result = Run1Effect(step);
        QDFlushPortBuffer(mStage.dest, nullptr);
        if (IsKeyDown(kEscapeKey))
            break;
        // The music and the colour-to-music player keep going meanwhile.
        SpendTime(EventRecord{});
        if (result != noErr)
            break;
    }
    return result;
}

// The plug-in ends first, while its ports are still set; ReleaseEffect then clears them and drops
// the pointer.
void CImageTrack::EndEffect()
{
    if (mEffectPlugIn != nullptr)
        mEffectPlugIn->EndEffect();
    ReleaseEffect();
}

// Works from any stage of a start and may be called twice, since each member is tested or reset.
// The ports go first, while mEffectPlugIn still tells that a plug-in ran.
void CImageTrack::ReleaseEffect()
{
    // The block lends the pictures only while an effect runs.
    if (mEffectPlugIn != nullptr && mApp != nullptr && mApp->GetTransPlugInManager() != nullptr)
        mApp->GetTransPlugInManager()->ClearPlugInDataPorts();
    mEffectPlugIn = nullptr;
    mEffectDesc.reset();
    if (mEffectContainer != nullptr)
        QTDisposeAtomContainer(mEffectContainer);
    mEffectContainer = nullptr;
    // The sequence ends before its time base and source descriptions are disposed of, because it
    // refers to them.
    if (mEffectSequence != nullptr)
        CDSequenceEnd(mEffectSequence);
    mEffectSequence = nullptr;
    if (mEffectTimeBase != nullptr)
        DisposeTimeBase(mEffectTimeBase);
    mEffectTimeBase = nullptr;
    mSrcADesc.reset();
    mSrcBDesc.reset();
    mEffectStep = 0;
}
