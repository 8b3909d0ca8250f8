/*
 * Keeps one transition as a parameter record, stores it in a stream and lets the user edit it. A
 * plug-in transition also has option data, which comes from the live plug-in or, when none could
 * be created, from the bytes kept by Read. The record's p3 holds the size of that data and is
 * brought up to date whenever the plug-in, its options or the saved form change. Other effects are
 * edited in QuickTime's standard parameter dialog, which QT_BeginParamsDialog opens, SpendTime
 * feeds with events and EndParamsDialog closes. The dialog's state is static, so all objects share
 * one dialog, and sDialogOwner names the object it edits.
 */
#include "engine/CImageTrans.h"

#include "engine/CEngineHost.h"
#include "engine/CTransPlugInManager.h"
#include "streams/LStream.h"

#include <array>
#include <limits>

CEngineHost* CImageTrans::sApp = nullptr;
ComponentInstance CImageTrans::sCompInstance = nullptr;
QTParameterDialog CImageTrans::sEffectsDialog = nullptr;
QTAtomContainer CImageTrans::sParamsContainer = nullptr;
CImageTrans* CImageTrans::sDialogOwner = nullptr;

namespace {

// Bytes of option data a 32-bit count can describe after the 40-byte record.
constexpr Size kMaxOptionDataSize = std::numeric_limits<SInt32>::max() - SInt32(MyEffectParamsRec::kStoredSize);

// No data counts as 0. The upper limit of 2147483607 keeps the sum with the 40-byte record within
// 32 bits.
SInt32 OptionDataSize(Handle data)
{
    return data ? static_cast<SInt32>(std::min(GetHandleSize(data), kMaxOptionDataSize)) : 0;
}

} // namespace

// A dialog still open for this object would go on with a dangling owner, so it is closed here
// without reading its values back.
CImageTrans::~CImageTrans()
{
    if (sDialogOwner == this)
        EndParamsDialog(false);
}

void CImageTrans::SetPlugIn(std::unique_ptr<CTransPlugIn> plugIn)
{
    mPlugIn = std::move(plugIn);
    // Kept bytes stand in for a plug-in that could not be created; they go before the size is
    // taken, so that p3 describes the new plug-in's data.
    mKeptOptionData.reset();
    UpdateOptionDataSize();
}

void CImageTrans::UpdateOptionDataSize()
{
    // For other effects p3 is left alone.
    if (mParams.type == kEffectPlugIn)
        mParams.p3 = OptionDataSize(GetOptionData());
}

// GetOptionData hides the data as soon as the type changes, but plug-in and bytes stay in memory
// until this call; a change back before then finds them again.
void CImageTrans::DropPlugInUnlessPlugIn()
{
    if (mParams.type != kEffectPlugIn) {
        mPlugIn.reset();
        mKeptOptionData.reset();
    }
}

Handle CImageTrans::GetOptionData() const
{
    if (mParams.type != kEffectPlugIn)
        return nullptr;
    if (mPlugIn)
        return mPlugIn->GetPrefData();
    return mKeptOptionData.get();
}

Boolean CImageTrans::DoPlugInOption()
{
    CTransPlugIn* plugIn = GetPlugIn();
    if (plugIn == nullptr || !plugIn->DoOption())
        return false;
    // The options may have changed the length of the data.
    UpdateOptionDataSize();
    return true;
}

// Must match what Save writes: 12 bytes of option data give 52.
SInt32 CImageTrans::GetWriteSize() const
{
    return SInt32(MyEffectParamsRec::kStoredSize) + OptionDataSize(GetOptionData());
}

void CImageTrans::Save(LStream& stream)
{
    DropPlugInUnlessPlugIn();
    UpdateOptionDataSize();   // the count always matches the data written
    const Handle data = GetOptionData();
    std::array<UInt8, MyEffectParamsRec::kStoredSize> record{};
    mParams.Store(record.data());
    stream.WriteBlock(record.data(), SInt32(record.size()));
    if (data && mParams.p3 > 0)
        stream.WriteBlock(data->bytes.data(), mParams.p3);
}

// byteCount covers record and option data together: 52 means 12 bytes of data, 40 or less means
// none.
void CImageTrans::Read(LStream& stream, SInt32 byteCount)
{
    std::array<UInt8, MyEffectParamsRec::kStoredSize> record{};
    stream.ReadBlock(record.data(), SInt32(record.size()));
    mParams = MyEffectParamsRec::Load(record.data());
    mPlugIn.reset();
    mKeptOptionData.reset();
    if (mParams.type != kEffectPlugIn)
        return;

    // The size of the data is what the slide record counts, whatever p3 says.
    const SInt32 dataSize = byteCount - SInt32(MyEffectParamsRec::kStoredSize);
    mParams.p3 = std::max<SInt32>(dataSize, 0);
    UniqueHandle data;
    if (dataSize > 0) {
        data = NewUniqueHandle(dataSize);
        if (!data) {
            mParams.p3 = 0;
            return;
        }
        stream.ReadBlock(data->bytes.data(), dataSize);
    }
    CTransPlugInManager* manager = sApp ? sApp->GetTransPlugInManager() : nullptr;
    if (manager)
        mPlugIn = manager->CreatePlugIn(UInt32(mParams.p1), data.get());
    // Without a plug-in the bytes are kept as read, so a later Save writes them back and the slide
    // does not lose its options.
    if (!mPlugIn)
        mKeptOptionData = std::move(data);
}

// ---- The parameter dialog.

OSErr CImageTrans::QT_OpenComponent()
{
    if (sCompInstance != nullptr)
        return paramErr;
    // The effect's type is the component's subtype; the zeros leave manufacturer and flags open,
    // so the first component of that type is taken.
    const ComponentDescription looking{decompressorComponentType, mParams.type, 0, 0, 0};
    const Component component = FindNextComponent(nullptr, &looking);
    if (component == nullptr)
        return paramErr;
    sCompInstance = OpenComponent(component);
    return sCompInstance ? noErr : paramErr;
}

// With nothing open this does nothing and returns noErr, so the failure path of
// QT_BeginParamsDialog can call it at any stage.
OSErr CImageTrans::QT_CloseComponent()
{
    if (sCompInstance == nullptr)
        return noErr;
    const OSErr err = CloseComponent(sCompInstance);
    sCompInstance = nullptr;
    return err;
}

OSErr CImageTrans::QT_BeginParamsDialog()
{
    // One dialog at a time: a second one would take over the first one's state.
    if (sEffectsDialog != nullptr || sCompInstance != nullptr || sParamsContainer != nullptr)
        return paramErr;
    OSErr err = QTNewAtomContainer(&sParamsContainer);
    if (err == noErr)
        err = QT_OpenComponent();
    QTAtomContainer description = nullptr;
    if (err == noErr)
        err = ImageCodecGetParameterList(sCompInstance, &description);
    // The container must hold the current values before the dialog is created from it.
    if (err == noErr && !QT_ParamsToAtom(sParamsContainer))
        err = paramErr;
    if (err == noErr)
        err = ImageCodecCreateStandardParameterDialog(sCompInstance, description, sParamsContainer, 0, nullptr, 0,
                                                      &sEffectsDialog);
    if (description != nullptr)
        QTDisposeAtomContainer(description);
    // Undoes whatever was set up, since a leftover static would make the check at the top refuse
    // every later dialog.
    if (err != noErr) {
        sEffectsDialog = nullptr;
        QT_CloseComponent();
        QTDisposeAtomContainer(sParamsContainer);
        sParamsContainer = nullptr;
        return err;
    }
    sDialogOwner = this;
    StartRepeating();
    return noErr;
}

// Returns true only for the event that ended the dialog.
Boolean CImageTrans::QT_ProcessParamsDialog(const EventRecord& event)
{
    if (sEffectsDialog == nullptr || sDialogOwner != this)
        return false;
    const OSErr answer = ImageCodecIsStandardParameterDialogEvent(sCompInstance, &event, sEffectsDialog);
    if (answer == codecParameterDialogConfirm) {
        // The dialog writes its values ('what' included) into the container.
        ImageCodecStandardParameterDialogDoAction(sCompInstance, sEffectsDialog, pdActionConfirmDialog, nullptr);
        EndParamsDialog(true);
        return true;
    }
    if (answer == userCanceledErr) {
        EndParamsDialog(true);
        return true;
    }
    return false;
}

// The order matters: the values are read while the container exists, and the dialog is dismissed
// while its component is still open. Clearing the statics lets the next dialog begin.
void CImageTrans::EndParamsDialog(Boolean readBack)
{
    // After a cancel the container holds what was written in, without 'what': nothing changes.
    if (readBack)
        QT_AtomToParams(sParamsContainer);
    ImageCodecDismissStandardParameterDialog(sCompInstance, sEffectsDialog);
    sEffectsDialog = nullptr;
    QTDisposeAtomContainer(sParamsContainer);
    sParamsContainer = nullptr;
    QT_CloseComponent();
    sDialogOwner = nullptr;
    StopRepeating();
}

void CImageTrans::SpendTime(const EventRecord& event)
{
    if (sEffectsDialog != nullptr)
        QT_ProcessParamsDialog(event);
}
