// A colour swatch: a button showing a colour; a click opens the colour dialog, and a chosen
// colour becomes the swatch's colour and broadcasts the value message (the colour is the
// parameter). SetSwatchColor broadcasts when the colour changes.
#pragma once

#include "framework/LControl.h"

class QToolButton;

class LGAColorSwatchControl : public LControl {
public:
    static constexpr ClassIDT class_ID = 'cswt';

    explicit LGAColorSwatchControl(const LLayoutData& data);

    void GetSwatchColor(RGBColor& out) const { out = mColor; }
    RGBColor GetSwatchColor() const { return mColor; }
    void SetSwatchColor(const RGBColor& color);

    // Opens the colour dialog (or takes the answer a test scripted).
    void HotSpotResult(SInt16 hotSpot) override;

private:
    void ShowColor();

    QToolButton* mButton;
    RGBColor mColor;
    std::string mPrompt;
};
