// The table of effect kernels, one per effect type. A kernel renders (image A, image B, the
// effect at one moment, its parameters) into a destination, row by row, so that a step can be
// spread over threads. What does not change from step to step (a wipe's shape, buffers) is
// worked out once by prepare; what changes per step but not per row (offsets, colour
// matrices) by setUpStep. Neither runs while rows render, and rendering allocates nothing.
#pragma once

#include "effects/EffectImage.h"
#include "effects/EffectParameters.h"
#include "effects/EffectRowVectors.h"

#include <span>
#include <vector>

// A run of destination pixels taken from a run of source pixels.
struct EffectSpan {
    SInt32 dest = 0;
    SInt32 length = 0;
    SInt32 source = 0;
};

// Sample positions of a scaled picture along one axis: for each destination pixel the two
// source pixels it lies between and the weight of the second (0..256).
struct EffectSamples {
    std::vector<SInt32> index;
    std::vector<SInt32> next;
    std::vector<UInt16> weight;
    SInt32 first = 0;  // destination range that the picture covers
    SInt32 last = 0;   // (exclusive)
};

// What one kernel keeps for one picture size and set of parameters.
struct EffectPlan {
    EffectParameters params;
    SInt32 width = 0;
    SInt32 height = 0;
    SInt32 bands = 1;                 // how many row bands may render at once
    bool streams = false;             // stores go past the cache: the picture is larger than it

    // Wipes: the order in which pixels turn (0..65535, width x height), the edge per step.
    std::vector<UInt16> field;
    std::vector<UInt16> runLowest;    // per row and run of pixels: the order's range
    std::vector<UInt16> runHighest;
    SInt32 fieldUnitsPerPixel = 1;    // how far the order moves across one pixel, about
    SInt32 borderUnits = 0;
    SInt32 rampUnits = 1;
    UInt32 borderPixel = 0;
    SInt32 edge = 0;
    UInt32 rampScale = 0;

    // Explode and implode: the pieces' rows and columns this step, and how opaque they are.
    std::vector<EffectSpan> columns;
    std::vector<SInt32> rowSource;    // per destination row: the source row, or -1
    UInt32 pieceWeight = 0;

    // Slide: where A and B lie this step.
    SInt32 aLeft = 0, aTop = 0, bLeft = 0, bTop = 0;

    // Zoom: the picture behind and the one in front, sampled this step.
    EffectSamples backX, backY, frontX, frontY;
    mutable std::vector<UInt32> scratchRows; // rows of each band's own, for the two passes

    // Colour effects: A mixed into B by mixWeight, then an affine colour matrix in 1/4096.
    UInt32 mixWeight = 0;
    SInt32 matrix[3][4] = {};
    EffectRowVectors::ColorWeights colorWeights;
};

struct EffectKernel {
    OSType type;
    const char* name;
    // Little work per pixel (a copy or a blend): memory, not arithmetic, limits it, and
    // threads pay only for very large pictures.
    bool light;
    void (*prepare)(EffectPlan& plan);                                 // nullptr: nothing to do
    void (*setUpStep)(EffectPlan& plan, const EffectStep& step);       // nullptr: nothing to do
    void (*renderRows)(const EffectImage& a, const EffectImage& b, const EffectImage& dest,
                       const EffectStep& step, const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32 band);
};

// Every kernel, in the order of the effect types.
std::span<const EffectKernel* const> EffectKernels();
// nullptr for a type without a kernel.
const EffectKernel* FindEffectKernel(OSType type);
