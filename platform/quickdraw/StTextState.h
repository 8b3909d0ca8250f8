// Keeps the current port's font, size, face, mode and foreground colour for a scope.
#pragma once

#include "quickdraw/QDPorts.h"

class StTextState {
public:
    StTextState() : mPort(CurrentPort()), mFont(mPort.txFont), mSize(mPort.txSize), mFace(mPort.txFace),
                    mMode(mPort.txMode), mFore(mPort.foreColor) {}
    ~StTextState()
    {
        mPort.txFont = mFont;
        mPort.txSize = mSize;
        mPort.txFace = mFace;
        mPort.txMode = mMode;
        mPort.foreColor = mFore;
    }
    StTextState(const StTextState&) = delete;
    StTextState& operator=(const StTextState&) = delete;

private:
    GrafPort& mPort;
    SInt16 mFont;
    SInt16 mSize;
    Style mFace;
    SInt16 mMode;
    RGBColor mFore;
};
