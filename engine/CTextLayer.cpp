#include "engine/CTextLayer.h"

#include "streams/LStream.h"

#include <algorithm>
#include <vector>

CTextLayer::CTextLayer(CSlidaraApp* app)
    : mApp(app)
{
}

void CTextLayer::SetData(TextLayerRec&& rec)
{
    std::string body = std::move(rec.bodyText);
    rec.bodyText.clear();
    mRec = std::move(rec);
    mRec.SetBodyText(std::move(body));
}

SInt32 CTextLayer::GetWriteSize() const
{
    return SInt32(TextLayerRec::kStoredSize) + SInt32(mRec.bodyText.size());
}

void CTextLayer::Save(LStream& stream) const
{
    std::vector<UInt8> block(TextLayerRec::kStoredSize);
    mRec.Store(block.data());
    block.insert(block.end(), mRec.bodyText.begin(), mRec.bodyText.end());
    stream.WriteBlock(block.data(), SInt32(block.size()));
}

void CTextLayer::Read(LStream& stream, SInt32 byteCount)
{
    std::vector<UInt8> record(TextLayerRec::kStoredSize);
    stream.ReadBlock(record.data(), SInt32(record.size()));
    mRec = TextLayerRec::Load(record.data());
    const SInt32 room = std::max<SInt32>(byteCount - SInt32(TextLayerRec::kStoredSize), 0);
    const SInt32 length = std::clamp<SInt32>(TextLayerRec::StoredBodyLength(record.data()), 0, room);
    std::string body(static_cast<std::size_t>(length), '\0');
    stream.ReadBlock(body.data(), length);
    mRec.SetBodyText(std::move(body));
}
