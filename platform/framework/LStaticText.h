// A static text ("title", "align", "font", "multiLine"). Its value is the text read as a
// number; SetValue writes the number as the text.
#pragma once

#include "framework/LControl.h"

class QLabel;

class LStaticText : public LControl {
public:
    static constexpr ClassIDT class_ID = 'stxt';

    explicit LStaticText(const LLayoutData& data);

    SInt32 GetValue() const override;
    void SetValue(SInt32 value) override;
    // Shows the text in the font of those text traits, as QuickDraw measures it.
    void SetTextTraitsID(ResIDT id);

protected:
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    QLabel* mLabel;
};
