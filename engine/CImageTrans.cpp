#include "engine/CImageTrans.h"

#include "engine/CEngineHost.h"
#include "engine/CTransPlugInManager.h"
#include "streams/LStream.h"

#include <array>
#include <limits>

CEngineHost* CImageTrans::sApp = nullptr;

namespace {

// Bytes of option data a 32-bit count can describe after the 40-byte record.
constexpr Size kMaxOptionDataSize = std::numeric_limits<SInt32>::max() - SInt32(MyEffectParamsRec::kStoredSize);

SInt32 OptionDataSize(Handle data)
{
    return data ? static_cast<SInt32>(std::min(GetHandleSize(data), kMaxOptionDataSize)) : 0;
}

} // namespace

void CImageTrans::SetPlugIn(std::unique_ptr<CTransPlugIn> plugIn)
{
    mPlugIn = std::move(plugIn);
    mKeptOptionData.reset();
    UpdateOptionDataSize();
}

void CImageTrans::UpdateOptionDataSize()
{
    if (mParams.type == kEffectPlugIn)
        mParams.p3 = OptionDataSize(GetOptionData());
}

Handle CImageTrans::GetOptionData() const
{
    if (mPlugIn)
        return mPlugIn->GetPrefData();
    return mKeptOptionData.get();
}

SInt32 CImageTrans::GetWriteSize() const
{
    SInt32 size = MyEffectParamsRec::kStoredSize;
    if (mParams.type == kEffectPlugIn)
        size += OptionDataSize(GetOptionData());
    return size;
}

void CImageTrans::Save(LStream& stream)
{
    UpdateOptionDataSize();   // the count always matches the data written
    const Handle data = mParams.type == kEffectPlugIn ? GetOptionData() : nullptr;
    std::array<UInt8, MyEffectParamsRec::kStoredSize> record{};
    mParams.Store(record.data());
    stream.WriteBlock(record.data(), SInt32(record.size()));
    if (data && mParams.p3 > 0)
        stream.WriteBlock(data->bytes.data(), mParams.p3);
}

void CImageTrans::Read(LStream& stream, SInt32 byteCount)
{
    std::array<UInt8, MyEffectParamsRec::kStoredSize> record{};
    stream.ReadBlock(record.data(), SInt32(record.size()));
    mParams = MyEffectParamsRec::Load(record.data());
    mPlugIn.reset();
    mKeptOptionData.reset();
    if (mParams.type != kEffectPlugIn)
        return;

    const SInt32 dataSize = byteCount - SInt32(MyEffectParamsRec::kStoredSize);
    mParams.p3 = dataSize;
    if (dataSize <= 0)
        return;
    UniqueHandle data = NewUniqueHandle(dataSize);
    if (!data) {
        mParams.p3 = 0;
        return;
    }
    stream.ReadBlock(data->bytes.data(), dataSize);
    CTransPlugInManager* manager = sApp ? sApp->GetTransPlugInManager() : nullptr;
    if (manager)
        mPlugIn = manager->CreatePlugIn(UInt32(mParams.p1), data.get());
    if (!mPlugIn)
        mKeptOptionData = std::move(data);
}
