// The style buttons of the text-style panel: plain, bold, italic, underline, outline and
// shadow, kept consistent with one face (QuickDraw style bits). Plain is on exactly when the
// face is 0; switching plain off gives bold italic.
#pragma once

#include "framework/LListener.h"
#include "framework/LView.h"

#include <array>

class LControl;

class CTextStyleGroupView : public LView, public LListener {
public:
    static constexpr ClassIDT class_ID = 'tsVW';
    static constexpr PaneIDT kPlainButton = 'tspl';
    // The five face buttons, in the order of their bits (bold 1 ... shadow 16).
    static constexpr std::array<PaneIDT, 5> kFaceButtons = {'tsbl', 'tsit', 'tsun', 'tsot', 'tssh'};
    // What switching plain off gives: bold and italic.
    static constexpr UInt16 kFaceWithoutPlain = 3;

    explicit CTextStyleGroupView(const LLayoutData& data);

    virtual UInt16 GetStyle() const { return mFace; }
    virtual void SetStyle(UInt16 face);
    void ListenToMessage(MessageT message, void* param) override;
    // Finds the six buttons and listens to them; called once the palette is built.
    virtual void InitMore();

protected:
    // Enabling or disabling the group enables or disables its six buttons.
    void EnableSelf() override;
    void DisableSelf() override;

private:
    void SetButton(LControl* button, bool on);
    void EnableButtons(bool enabled);
    void PlainChanged();
    void FaceButtonChanged();

    LControl* mPlain = nullptr;
    std::array<LControl*, kFaceButtons.size()> mFaceButtons{};
    UInt16 mFace = 0;
};
