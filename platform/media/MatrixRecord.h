// The multimedia toolkit's 3 x 3 transformation matrix: a point (x, y) maps to
// (x * m[0][0] + y * m[1][0] + m[2][0], x * m[0][1] + y * m[1][1] + m[2][1]). Coordinates
// grow to the right and downwards, so a positive rotation turns clockwise on screen.
#pragma once

#include "toolbox/MacTypes.h"

struct MatrixRecord {
    Fixed matrix[3][3] = {{kFixed1, 0, 0}, {0, kFixed1, 0}, {0, 0, 0x40000000}};
    friend bool operator==(const MatrixRecord&, const MatrixRecord&) = default;
};

void SetIdentityMatrix(MatrixRecord* m);
// b := a followed by b.
void ConcatMatrix(const MatrixRecord* a, MatrixRecord* b);
void TranslateMatrix(MatrixRecord* m, Fixed dx, Fixed dy);
// Scales about the point (aboutX, aboutY); a negative factor mirrors.
void ScaleMatrix(MatrixRecord* m, Fixed sx, Fixed sy, Fixed aboutX, Fixed aboutY);
// Rotates by degrees about the point (aboutX, aboutY).
void RotateMatrix(MatrixRecord* m, Fixed degrees, Fixed aboutX, Fixed aboutY);
// The smallest rectangle holding r mapped through m (coordinates clamped to a Rect's).
Rect TransformBounds(const MatrixRecord& m, const Rect& r);
// How much the matrix enlarges in each direction (1.0 for flips and quarter turns).
double MatrixScaleX(const MatrixRecord& m);
double MatrixScaleY(const MatrixRecord& m);
