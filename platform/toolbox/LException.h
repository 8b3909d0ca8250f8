// The framework's exception: a numeric error code (an OSErr or a four-character code such as
// 'nilP'), caught by the event loop so that the program keeps running.
#pragma once

#include "toolbox/MacTypes.h"

#include <exception>
#include <string>

class LException : public std::exception {
public:
    explicit LException(SInt32 errorCode, std::string message = {});

    SInt32 GetErrorCode() const { return mErrorCode; }
    const char* what() const noexcept override { return mWhat.c_str(); }

private:
    SInt32 mErrorCode;
    std::string mWhat;
};

// Error code of a missing pane or a pane of the wrong class.
constexpr SInt32 err_NilPointer = 'nilP';

[[noreturn]] void Throw_(SInt32 errorCode, const std::string& message = {});
void ThrowIfOSErr_(OSErr err);
void ThrowIfOSStatus_(OSStatus err);

template <typename T>
T* ThrowIfNil_(T* p)
{
    if (p == nullptr)
        Throw_(err_NilPointer);
    return p;
}
