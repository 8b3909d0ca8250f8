// The current port and the calls that work on it as a whole: origin, clipping, coordinate
// conversion, flushing. Without a current port, drawing goes to an empty port and does nothing.
#pragma once

#include "quickdraw/GrafPort.h"

void GetPort(GrafPtr* port);
GrafPtr GetQDPort();
void SetPort(GrafPtr port);
// The current port, never nullptr (an empty port stands in when none is set).
GrafPort& CurrentPort();
void GetGWorld(CGrafPtr* port, void** device);
void SetGWorld(CGrafPtr port, void* device);

void SetOrigin(SInt16 h, SInt16 v);
Rect* GetPortBounds(CGrafPtr port, Rect* r);
void GlobalToLocal(Point* pt);
void LocalToGlobal(Point* pt);

void GetClip(RgnHandle dst);
void SetClip(RgnHandle src);
void ClipRect(const Rect& r);
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle dst);
void SetPortVisibleRegion(CGrafPtr port, RgnHandle src);
void SetPortClipRegion(CGrafPtr port, RgnHandle src);

// Presents the port's pixels in its window (a no-op for offscreen ports); region in local
// coordinates, nullptr for the whole port.
void QDFlushPortBuffer(CGrafPtr port, RgnHandle region);
// A port's pixel map is the port itself: GetPixBaseAddr and GetPixRowBytes describe its pixels.
using PixMapHandle = GrafPort*;
inline PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world; }
inline PixMapHandle GetPortPixMap(CGrafPtr port) { return port; }
inline UInt8* GetPixBaseAddr(PixMapHandle pixMap) { return pixMap ? pixMap->GetPixBaseAddr() : nullptr; }
inline SInt32 GetPixRowBytes(PixMapHandle pixMap) { return pixMap ? pixMap->GetPixRowBytes() : 0; }
// The port itself is what CopyBits reads and writes.
inline const GrafPort* GetPortBitMapForCopyBits(CGrafPtr port) { return port; }
