// The movie export's compression settings: the compressor, its colours (pixel depth) and its
// quality, chosen in a dialog of our own and kept as the stored spatial settings (codec type,
// codec, depth, spatial quality 0 to 1023). The compressors are those the movie writer knows.
#pragma once

#include "engine/PrefRecords.h"
#include "framework/LCommander.h"

#include <string>

class StDialogHandler;

class CMovieCompressionDialog {
public:
    static constexpr ResIDT kLayoutID = 214;

    explicit CMovieCompressionDialog(LCommander* super) : mSuper(super) {}

    // Runs the dialog from the settings; true, with the settings changed, when it ended with OK.
    Boolean Run(MovieOptions::Spatial& settings);

    // What a quality is called: "least", "low", "medium", "high", "max" or "best" (lossless,
    // above 1023).
    static std::string QualityName(UInt32 quality);
    // The slider's 0 to 100 and the stored 0 to 1023.
    static SInt32 SliderOfQuality(UInt32 quality);
    static UInt32 QualityOfSlider(SInt32 value);
    // What a depth is called in the colours popup.
    static std::string DepthName(SInt16 depth);

private:
    void FillDepths(StDialogHandler& handler, OSType codecType, SInt16 depth) const;
    void ShowQuality(StDialogHandler& handler, OSType codecType, UInt32 quality) const;

    LCommander* mSuper;
};
