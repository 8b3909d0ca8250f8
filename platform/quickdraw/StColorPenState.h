// Keeps the current port's pen, colours and blend weight for a scope and puts them back.
#pragma once

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"

class StColorPenState {
public:
    StColorPenState() : mPort(CurrentPort()), mPen(mPort.pen), mFore(mPort.foreColor), mBack(mPort.backColor),
                        mOp(mPort.opColor), mBkPat(mPort.bkPat) {}
    ~StColorPenState()
    {
        mPort.pen = mPen;
        mPort.foreColor = mFore;
        mPort.backColor = mBack;
        mPort.opColor = mOp;
        mPort.bkPat = mBkPat;
    }
    StColorPenState(const StColorPenState&) = delete;
    StColorPenState& operator=(const StColorPenState&) = delete;

    // Normal pen, black on white.
    static void Normalize()
    {
        PenNormal();
        ForeColor(blackColor);
        BackColor(whiteColor);
    }

private:
    GrafPort& mPort;
    PenState mPen;
    RGBColor mFore;
    RGBColor mBack;
    RGBColor mOp;
    Pattern mBkPat;
};
