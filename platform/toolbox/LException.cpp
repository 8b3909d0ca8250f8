/*
 * Raises error codes as exceptions whose text is built once, at construction, so what() only hands
 * out a stored string. The two checks let noErr pass.
 */
#include "toolbox/LException.h"

#include "toolbox/MacErrors.h"

namespace {

std::string Describe(SInt32 code, const std::string& message)
{
    std::string text;
    // 0x20202020 is four spaces, the lowest code made of printable characters: 'nilP' lies above
    // it and prints as text, -108 prints as a number.
    if (code > 0x20202020)
        text = "error '" + FourCCToString(static_cast<FourCharCode>(code)) + "'";
    else
        text = "error " + std::to_string(code);
    if (!message.empty())
        text += ": " + message;
    return text;
}

} // namespace

LException::LException(SInt32 errorCode, std::string message)
    : mErrorCode(errorCode), mWhat(Describe(errorCode, message))
{
}

void Throw_(SInt32 errorCode, const std::string& message)
{
    throw LException(errorCode, message);
}

void ThrowIfOSErr_(OSErr err)
{
    if (err != noErr)
        Throw_(err);
}

void ThrowIfOSStatus_(OSStatus err)
{
    if (err != noErr)
        Throw_(err);
}
