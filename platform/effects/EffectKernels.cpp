/*
 * Gathers the separately defined kernels into one fixed table, which callers can walk as a whole
 * or search by effect type.
 */
#include "effects/EffectKernels.h"

extern const EffectKernel kCrossFadeKernel;
extern const EffectKernel kSlideKernel;
extern const EffectKernel kExplodeKernel;
extern const EffectKernel kImplodeKernel;
extern const EffectKernel kEdgeWipeKernel;
extern const EffectKernel kIrisWipeKernel;
extern const EffectKernel kRadialWipeKernel;
extern const EffectKernel kMatrixWipeKernel;
extern const EffectKernel kZoomKernel;
extern const EffectKernel kHSLBalanceKernel;
extern const EffectKernel kBrightnessContrastKernel;

namespace {

// Holds addresses only, so building the table needs no kernel to be initialised first. The order
// follows the enum of effect types.
const EffectKernel* const kKernels[] = {
    &kCrossFadeKernel, &kSlideKernel, &kExplodeKernel, &kImplodeKernel,
    &kEdgeWipeKernel, &kIrisWipeKernel, &kRadialWipeKernel, &kMatrixWipeKernel,
    &kZoomKernel, &kHSLBalanceKernel, &kBrightnessContrastKernel,
};

} // namespace

std::span<const EffectKernel* const> EffectKernels()
{
    return kKernels;
}

const EffectKernel* FindEffectKernel(OSType type)
{
    // A linear search in table order; the first match wins.
    for (const EffectKernel* k : kKernels) {
        if (k->type == type)
            return k;
    }
    return nullptr;
}
