/*
 * Forwards effect, dialog and option-data requests to a plug-in's entry points, passing the
 * manager's shared parameter block first. The boolean calls go through one template that looks the
 * entry up, calls it and restores the resource file. An instance registers with its manager on
 * construction and deregisters on destruction, so the manager can detach it or put off unloading
 * its plug-in.
 */
#include "engine/CTransPlugIn.h"

#include "engine/CTransPlugInManager.h"

CTransPlugIn::CTransPlugIn(CTransPlugInManager* manager, const PlugInFragRec& frag, UniqueHandle optionData)
    : mManager(manager), mFrag(manager ? frag : PlugInFragRec{}), mPrefData(std::move(optionData))
{
    if (mManager)
        mManager->InstanceMade(this);
}

CTransPlugIn::~CTransPlugIn()
{
    if (mManager)
        mManager->InstanceGone(this);
}

// The manager's destructor calls this before unloading; with the pointer cleared, the instance's
// own destructor no longer calls back into a manager that is gone.
void CTransPlugIn::Detach()
{
    mManager = nullptr;
    mFrag = PlugInFragRec{};
}

void CTransPlugIn::AfterCall()
{
    if (mManager)
        mManager->RestoreHostResFile();
}

template <typename Proc, typename... Args>
Boolean CTransPlugIn::CallBoolean(PlugInEntryPoint entry, Args... args)
{
    const auto proc = mFrag.EntryAs<Proc>(entry);
    if (mManager == nullptr || proc == nullptr)
        return false;
    // Only the low byte of the result counts.
    const Boolean result = (proc(mManager->GetPlugInData(), args...) & 0xFF) != 0;
    AfterCall();
    return result;
}

Boolean CTransPlugIn::BeginEffect()
{
    return CallBoolean<PlugInBeginEffectProc>(kPlugInBeginEffect);
}

Boolean CTransPlugIn::EndEffect()
{
    return CallBoolean<PlugInEndEffectProc>(kPlugInEndEffect);
}

Boolean CTransPlugIn::RunEffect(SInt32 step)
{
    return CallBoolean<PlugInRunEffectProc>(kPlugInRunEffect, int32_t(step));
}

Boolean CTransPlugIn::SetData()
{
    // The plug-in reads the bytes during the call; they stay the instance's.
    PlugInHandleRec lent{};
    PlugInHandle data = nullptr;
    // Without option data the plug-in receives a null handle, not a block of size 0.
    if (mPrefData) {
        lent.size = int32_t(mPrefData->bytes.size());
        lent.bytes = mPrefData->bytes.data();
        data = &lent;
    }
    return CallBoolean<PlugInSetDataProc>(kPlugInSetData, data);
}

Boolean CTransPlugIn::DoOption()
{
    if (mManager == nullptr)
        return false;
    // The dialog runs outside any effect: the block lends no pictures meanwhile.
    mManager->ClearPlugInDataPorts();
    // The stored options go in first so that the dialog works on this instance's values; the
    // result is ignored, and the dialog is tried either way.
    SetData();
    if (!CallBoolean<PlugInDoOptionProc>(kPlugInDoOption))
        return false;
    if (UniqueHandle data = GetData())
        mPrefData = std::move(data);
    return true;
}

SInt32 CTransPlugIn::GetDataSize()
{
    const auto proc = mFrag.EntryAs<PlugInGetDataSizeProc>(kPlugInGetDataSize);
    if (mManager == nullptr || proc == nullptr)
        return 0;
    const SInt32 size = proc(mManager->GetPlugInData());
    AfterCall();
    return size;
}

UniqueHandle CTransPlugIn::GetData()
{
    const auto proc = mFrag.EntryAs<PlugInGetDataProc>(kPlugInGetData);
    if (mManager == nullptr || proc == nullptr)
        return nullptr;
    PlugInHandle data = proc(mManager->GetPlugInData());
    AfterCall();
    return CTransPlugInManager::TakePlugInHandle(data);
}
