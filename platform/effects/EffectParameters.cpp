#include "effects/EffectParameters.h"

#include <algorithm>
#include <cmath>

EffectParameters EffectParameters::Defaults(OSType type)
{
    EffectParameters p;
    p.type = type;
    return p;
}

EffectStep EffectParameters::StepAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    EffectStep s;
    s.progress = float(std::clamp(percent.At(t), 0.0, 1.0));
    s.angle = float(angle.At(t));
    s.centreX = float(centreX.At(t));
    s.centreY = float(centreY.At(t));
    // The colour changes rise to their end values halfway and fall back, so that the effect
    // begins on A unchanged and ends on B unchanged.
    const double rise = 1.0 - std::abs(2.0 * s.progress - 1.0);
    s.hue = float(hue.At(rise));
    s.saturation = float(saturation.At(rise));
    s.lightness = float(lightness.At(rise));
    s.brightness = float(brightness.At(rise));
    s.contrast = float(contrast.At(rise));
    return s;
}
