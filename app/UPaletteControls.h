// Writing and reading the option palette's controls: a muted write sends no message back to
// the application object.
#pragma once

#include "framework/LBroadcaster.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LPopupButton.h"
#include "toolbox/PString.h"

namespace UPaletteControls {

template <class Control>
void SetMuted(Control& control, SInt32 value)
{
    StStopBroadcasting mute(control);
    control.SetValue(value);
}

inline void SetSwatchMuted(LGAColorSwatchControl& swatch, const RGBColor& color)
{
    StStopBroadcasting mute(swatch);
    swatch.SetSwatchColor(color);
}

inline Boolean IsOn(const LPane* control)
{
    return control->GetValue() != 0;
}

// The text of the popup's current item; empty when none is chosen.
inline Str255 CurrentItemText(const LPopupButton& popup)
{
    Str255 text;
    if (popup.GetValue() > 0)
        popup.GetMenuItemText(SInt16(popup.GetValue()), text);
    return text;
}

} // namespace UPaletteControls
