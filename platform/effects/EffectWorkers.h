// Spreads the rows of one effect step over a few threads that wait between steps, when the
// picture is large enough for that to pay. Running a step takes no memory.
#pragma once

#include "toolbox/MacTypes.h"

class EffectWorkers {
public:
    // How many bands a step of this size is cut into (1: the calling thread alone). A light
    // kernel (a copy or a blend per pixel) shares only very large pictures.
    static SInt32 BandsFor(SInt32 width, SInt32 height, bool light);
    // At most this many bands from now on (at least 1); tests and benchmarks compare.
    static void LimitBands(SInt32 most);
    // Calls render(top, bottom, band) for each of `bands` row bands of `height` rows, the
    // first on the calling thread, and returns when all are done.
    template <typename Render>
    static void Run(SInt32 bands, SInt32 height, const Render& render)
    {
        if (bands <= 1) {
            render(0, height, 0);
            return;
        }
        RunBands(bands, height, &CallBand<Render>, &render);
    }

    using BandCall = void (*)(const void* context, SInt32 top, SInt32 bottom, SInt32 band);
    template <typename Render>
    static void CallBand(const void* context, SInt32 top, SInt32 bottom, SInt32 band)
    {
        (*static_cast<const Render*>(context))(top, bottom, band);
    }
private:
    static void RunBands(SInt32 bands, SInt32 height, BandCall call, const void* context);
};
