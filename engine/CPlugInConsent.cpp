#include "engine/CPlugInConsent.h"

#include <algorithm>

std::optional<CPlugInConsent::Seen> CPlugInConsent::See(const FSSpec& file, const Str31& name)
{
    FileStamp stamp;
    if (FSpGetFileStamp(file, stamp) != noErr)
        return std::nullopt;
    return Seen{file, stamp, name};
}

Boolean CPlugInConsent::IsAnswered(const FSSpec& file) const
{
    return AnswerFor(file) != nullptr;
}

Boolean CPlugInConsent::IsAgreed(const FSSpec& file) const
{
    const Answer* answer = AnswerFor(file);
    return answer != nullptr && answer->agreed;
}

void CPlugInConsent::Remember(const Seen& seen, Boolean agreed)
{
    std::erase_if(mAnswers, [&](const Answer& a) { return a.file == seen.file; });
    mAnswers.push_back(Answer{seen.file, seen.stamp, agreed});
}

const CPlugInConsent::Answer* CPlugInConsent::AnswerFor(const FSSpec& file) const
{
    FileStamp now;
    if (FSpGetFileStamp(file, now) != noErr)
        return nullptr;
    const auto found = std::find_if(mAnswers.begin(), mAnswers.end(),
                                    [&](const Answer& a) { return a.file == file && a.stamp == now; });
    return found != mAnswers.end() ? &*found : nullptr;
}
