// A picture much larger than the size it is drawn at (a camera's photo drawn as a thumbnail),
// shrunk towards that size before it is drawn: drawing scales smoothly from few enough pixels,
// and averaging the picture's own pixels costs less than Qt's smooth scaling of millions, which
// Qt spreads over its shared threads, where the exports' workers would queue behind each other.
#pragma once

#include "quickdraw/Picture.h"

// The picture shrunk by a whole factor (the most that keeps it at least twice the size): each
// pixel the average of a block of factor x factor pixels (ImageShrink), the last column and row
// of blocks taking the pixels left over. nullptr when the picture is less than four times the
// size a side, and is drawn as it is. Throws LException(memFullErr) when memory is short.
UniquePicture NewShrunkPicture(const Picture& pic, const Rect& size);
