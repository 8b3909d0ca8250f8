// What the effect tests share: the Qt application (made once for the run), pictures as the
// kernels see them, and the two small test pictures: flat colours with lines, so that every
// edge an effect makes shows and the golden images stay small.
#pragma once

#include "effects/EffectImage.h"

#include <QImage>

#include <string>

namespace EffectsTest {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

EffectImage View(QImage& image);
// A: blue with a light grid; B: orange with dark diagonal stripes.
QImage PictureA(int width = kWidth, int height = kHeight);
QImage PictureB(int width = kWidth, int height = kHeight);
QImage Blank(int width = kWidth, int height = kHeight);
// The largest difference of one channel between the two pictures (of the same size).
int LargestDifference(const QImage& a, const QImage& b);
// Lets Qt process what is pending.
void Pump();

} // namespace EffectsTest
