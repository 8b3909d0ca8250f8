/*
 * Lets the user pick a compressor, a depth and a quality in a modal dialog and turns the choice
 * into the stored spatial settings. Run fills the panes, then loops over the dialog's messages and
 * calls FillDepths and ShowQuality again when the compressor changes. Popup items and list entries
 * are tied by position alone, so a popup must be filled and read with the same list. The caller's
 * settings are written only on OK.
 */
#include "export/CMovieCompressionDialog.h"

#include "framework/LBroadcaster.h"
#include "framework/LPopupButton.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "media/ImageCompression.h"
#include "media/MovieFileWriter.h"

#include <algorithm>
#include <cmath>

namespace {

// The IDs of the codec popup and the slider are also the messages that Run compares with.
constexpr PaneIDT kCodecPopup = 'ccod';
constexpr PaneIDT kDepthPopup = 'cdep';
constexpr PaneIDT kQualityGroup = 'cqgp';
constexpr PaneIDT kQualitySlider = 'cqua';
constexpr PaneIDT kQualityText = 'cqlv';

constexpr UInt32 kMaxQuality = 1023;
constexpr SInt32 kSliderMax = 100;

// The depths the popup offers for a codec: its best first, as "best depth" (0), then its own.
std::vector<SInt16> DepthsOf(OSType codecType)
{
    const MovieCodecInfo& codec = MovieCodecFor(codecType);
    // With 0 in front, item 1 exists for every codec, even one that lists no depths.
    std::vector<SInt16> depths{0};
    depths.insert(depths.end(), codec.depths.begin(), codec.depths.end());
    return depths;
}

} // namespace

std::string CMovieCompressionDialog::QualityName(UInt32 quality)
{
    // The limits are tested upwards: 255 is "least", 256 is "low", and 1022 is still "high".
    if (quality < 256)
        return "least";
    if (quality < 512)
        return "low";
    if (quality < 768)
        return "medium";
    if (quality < kMaxQuality)
        return "high";
    return quality == kMaxQuality ? "max" : "best";
}

SInt32 CMovieCompressionDialog::SliderOfQuality(UInt32 quality)
{
    // Values above 1023 (lossless) count as 1023 and land on 100; 500 gives 48.9 and so 49.
    return SInt32(std::lround(double(std::min(quality, kMaxQuality)) * kSliderMax / kMaxQuality));
}

UInt32 CMovieCompressionDialog::QualityOfSlider(SInt32 value)
{
    // The slider's 101 positions cannot carry 1024 qualities: 49 gives 501.27 and so 501, not the
    // 500 that SliderOfQuality showed as 49.
    return UInt32(std::lround(double(std::clamp<SInt32>(value, 0, kSliderMax)) * kMaxQuality / kSliderMax));
}

std::string CMovieCompressionDialog::DepthName(SInt16 depth)
{
    switch (depth) {
    case 0: return "Best Depth";
    case 16: return "Thousands of Colours";
    case 24: return "Millions of Colours";
    case 32: return "Millions of Colours+";
    default: return std::to_string(depth) + " Bits";
    }
}

void CMovieCompressionDialog::FillDepths(StDialogHandler& handler, OSType codecType, SInt16 depth) const
{
    auto* popup = handler.GetDialog()->FetchPaneByID<LPopupButton>(kDepthPopup);
    StStopBroadcasting mute(*popup);
    popup->DeleteAllMenuItems();
    const std::vector<SInt16> depths = DepthsOf(codecType);
    for (const SInt16 d : depths)
        popup->AppendMenuItem(DepthName(d));
    const auto at = std::find(depths.begin(), depths.end(), depth);
    // Items count from 1: in a list of 0, 16, 24 the depth 24 has index 2 and selects item 3. A
    // depth the codec lacks falls back to item 1, the best depth.
    popup->SetValue(at != depths.end() ? SInt32(at - depths.begin()) + 1 : 1);
}

// A compressor that loses nothing shows its quality as the best, and nothing to choose.
void CMovieCompressionDialog::ShowQuality(StDialogHandler& handler, OSType codecType, UInt32 quality) const
{
    LWindow* dialog = handler.GetDialog();
    const bool adjustable = MovieCodecFor(codecType).usesQuality;
    dialog->FetchPaneByID<LPane>(kQualityGroup)->SetEnabled(adjustable);
    auto* slider = dialog->FetchPaneByID<LControl>(kQualitySlider);
    {
        // Unmuted, setting the slider could reach Run as a slider message and replace the stored
        // quality by its rounded value.
        StStopBroadcasting mute(*slider);
        slider->SetValue(adjustable ? SliderOfQuality(quality) : kSliderMax);
    }
    std::string text = "Best Quality: this compressor loses nothing";
    if (adjustable) {
        text = QualityName(quality) + " Quality";
        text[0] = char(text[0] - 'a' + 'A');
    }
    dialog->FetchPaneByID<LStaticText>(kQualityText)->SetDescriptor(text);
}

Boolean CMovieCompressionDialog::Run(MovieOptions::Spatial& settings)
{
    StDialogHandler handler(kLayoutID, mSuper);
    LWindow* dialog = handler.GetDialog();
    const auto codecs = MovieCodecs();
    auto* codecPopup = dialog->FetchPaneByID<LPopupButton>(kCodecPopup);
    auto* slider = dialog->FetchPaneByID<LControl>(kQualitySlider);
    {
        StStopBroadcasting mute(*codecPopup);
        codecPopup->DeleteAllMenuItems();
        for (const MovieCodecInfo& codec : codecs)
            codecPopup->AppendMenuItem(codec.name);
        const MovieCodecInfo& current = MovieCodecFor(settings.codecType);
        // The index is a pointer difference, which holds only while MovieCodecFor returns a
        // reference into the same table that MovieCodecs gives.
        codecPopup->SetValue(SInt32(&current - codecs.data()) + 1);
        FillDepths(handler, current.type, settings.depth);
    }
    // The stored quality stays as it is (lossless included) until the slider is moved.
    UInt32 quality = settings.spatialQuality;
    const auto codecAt = [&] {
        return codecs[std::size_t(std::clamp<SInt32>(codecPopup->GetValue(), 1, SInt32(codecs.size())) - 1)];
    };
    ShowQuality(handler, codecAt().type, quality);
    dialog->Show();
    for (;;) {
        const MessageT message = handler.DoDialog();
        if (message == msg_Cancel)
            return false;
        if (message == kCodecPopup) {
            // Depth lists differ between codecs, so the choice goes back to the best depth. The
            // quality is kept and shows again when the user leaves a lossless codec.
            FillDepths(handler, codecAt().type, 0);
            ShowQuality(handler, codecAt().type, quality);
        } else if (message == kQualitySlider) {
            quality = QualityOfSlider(slider->GetValue());
            ShowQuality(handler, codecAt().type, quality);
        } else if (message == msg_OK) {
            const MovieCodecInfo& codec = codecAt();
            const std::vector<SInt16> depths = DepthsOf(codec.type);
            const SInt32 item = dialog->FetchPaneByID<LPopupButton>(kDepthPopup)->GetValue();
            settings.codecType = codec.type;
            settings.codec = 0;
            settings.depth = depths[std::size_t(std::clamp<SInt32>(item, 1, SInt32(depths.size())) - 1)];
            settings.spatialQuality = codec.usesQuality ? quality : UInt32(codecLosslessQuality);
            return true;
        }
    }
}
