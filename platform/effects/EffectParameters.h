// The parameters of one visual effect as its parameter atoms give them: tweens (a start and an
// end value, met at the beginning and the end of the effect) and plain values, with the
// look each parameter has when its atom is missing. At one moment of the effect they become
// an EffectStep, which is what a kernel renders.
#pragma once

#include "toolbox/MacTypes.h"

// Effect types.
enum : OSType {
    kCrossFadeEffect = 'dslv',
    kSlideEffect = 'slid',
    kExplodeEffect = 'xplo',
    kImplodeEffect = 'mplo',
    kEdgeWipeEffect = 'smpt',
    kIrisWipeEffect = 'smp2',
    kRadialWipeEffect = 'smp3',
    kMatrixWipeEffect = 'smp4',
    kZoomEffect = 'zoom',
    kHSLBalanceEffect = 'hslb',
    kBrightnessContrastEffect = 'brco',
};

// Atoms of an effect description and of its parameters.
enum : OSType {
    kEffectWhatAtom = 'what',        // the effect type
    kEffectSourceAtom = 'src ',      // the names of the sources, by ID
    kTweenTypeAtom = 'twnt',         // child of a tween: its kind
    kTweenDataAtom = 'data',         // child of a tween: start and end, 4 bytes each
    kEffectPercentAtom = 'pcnt',     // Fixed 0..1: how far the effect has gone
    kEffectAngleAtom = 'angl',       // Fixed degrees
    kEffectCentreXAtom = 'xcnt',     // Fixed, -1 left edge .. 0 middle .. 1 right edge
    kEffectCentreYAtom = 'ycnt',     // Fixed, -1 top edge .. 1 bottom edge
    kWipeIDAtom = 'wpID',            // enumeration: the SMPTE wipe number
    kWipeBorderWidthAtom = 'widt',   // Fixed
    kWipeBorderColorAtom = 'bclr',   // RGBColor, 6 bytes
    kWipeSoftEdgeAtom = 'soft',      // enumeration 0 or 1
    kWipeHorizontalRepeatAtom = 'hori', // long
    kWipeVerticalRepeatAtom = 'vert',   // long
    kZoomVariantAtom = 'zvar',       // enumeration 1 zoom in, 2 zoom out
    kZoomDistanceAtom = 'zdst',      // Fixed magnification
    kHueAtom = 'hmul',               // whole degrees
    kSaturationAtom = 'smul',        // whole percent, 100 unchanged
    kLightnessAtom = 'vmul',         // whole percent, 100 unchanged
    kBrightnessAtom = 'bryt',        // whole number -100..100
    kContrastAtom = 'cntr',          // whole number -100..100
};

constexpr SInt32 kTweenTypeFixed = 3;

struct EffectTween {
    double start = 0;
    double end = 0;
    double At(double t) const { return start + (end - start) * t; }
    friend bool operator==(const EffectTween&, const EffectTween&) = default;
};

// Zoom variants.
enum : SInt32 {
    kZoomIn = 1,
    kZoomOut = 2,
};

// An effect at one moment: what a kernel needs besides the plan's fixed parameters.
struct EffectStep {
    float progress = 0;     // 0 shows image A, 1 image B
    float angle = 0;        // slide: direction of travel, degrees clockwise from up
    float centreX = 0;      // explode, implode, zoom: -1..1 across the picture
    float centreY = 0;
    float hue = 0;          // HSL balance: degrees
    float saturation = 100; // percent
    float lightness = 100;  // percent
    float brightness = 0;   // -100..100
    float contrast = 0;     // -100..100
};

struct EffectParameters {
    OSType type = kCrossFadeEffect;
    EffectTween percent{0, 1};
    EffectTween angle{90, 90};
    EffectTween centreX{0, 0};
    EffectTween centreY{0, 0};
    SInt32 wipeID = 0;           // 0 or unknown: the family's first wipe
    double borderWidth = 0;      // in pixels of a 480-line picture
    RGBColor borderColor{};
    bool softEdge = false;
    SInt32 horizontalRepeat = 1;
    SInt32 verticalRepeat = 1;
    SInt32 zoomVariant = kZoomIn;
    double zoomDistance = 2;     // how much the image behind is magnified at its far end
    EffectTween hue{0, 0};
    EffectTween saturation{100, 100};
    EffectTween lightness{100, 100};
    EffectTween brightness{0, 0};
    EffectTween contrast{0, 0};

    // The parameters with every atom missing.
    static EffectParameters Defaults(OSType type);
    // The effect at time t (0..1 of its duration).
    EffectStep StepAt(double t) const;
    friend bool operator==(const EffectParameters&, const EffectParameters&) = default;
};
