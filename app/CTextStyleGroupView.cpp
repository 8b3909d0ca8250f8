/*
 * Keeps one plain button and five face buttons in step with a set of style bits. InitMore finds
 * the buttons and starts listening to them; until then messages are ignored. SetStyle pushes a
 * face out to the buttons, while ListenToMessage works out the face after a click. Both stop
 * listening while buttons are set, so that their own changes do not come back as messages.
 */
#include "app/CTextStyleGroupView.h"

#include "framework/LControl.h"

CTextStyleGroupView::CTextStyleGroupView(const LLayoutData& data) : LView(data) {}

void CTextStyleGroupView::InitMore()
{
    mPlain = FetchPaneByID<LControl>(kPlainButton);
    mPlain->AddListener(this);
    for (std::size_t i = 0; i < kFaceButtons.size(); ++i) {
        mFaceButtons[i] = FetchPaneByID<LControl>(kFaceButtons[i]);
        mFaceButtons[i]->AddListener(this);
    }
}

void CTextStyleGroupView::SetButton(LControl* button, bool on)
{
    if (button != nullptr)
        button->SetValue(on ? 1 : 0);
}

void CTextStyleGroupView::SetStyle(UInt16 face)
{
    StopListening();
    SetButton(mPlain, face == 0);
    // Button i stands for bit 1 << i: face 5 turns on the first and third, bold and underline.
    for (std::size_t i = 0; i < mFaceButtons.size(); ++i)
        SetButton(mFaceButtons[i], (face & (1u << i)) != 0);
    mFace = face;
    StartListening();
}

void CTextStyleGroupView::ListenToMessage(MessageT message, void*)
{
    if (mPlain == nullptr)
        return;
    StopListening();
    // The sender is known only by its message, so each button needs a value message of its own.
    if (message == mPlain->GetValueMessage()) {
        PlainChanged();
    } else {
        for (const LControl* button : mFaceButtons) {
            if (message == button->GetValueMessage()) {
                FaceButtonChanged();
                break;
            }
        }
    }
    StartListening();
}

void CTextStyleGroupView::PlainChanged()
{
    const bool plainOn = mPlain->GetValue() != 0;
    for (std::size_t i = 0; i < mFaceButtons.size(); ++i)
        SetButton(mFaceButtons[i], !plainOn && (kFaceWithoutPlain & (1u << i)) != 0);
    mFace = plainOn ? 0 : kFaceWithoutPlain;
}

void CTextStyleGroupView::FaceButtonChanged()
{
    mFace = 0;
    for (std::size_t i = 0; i < mFaceButtons.size(); ++i)
        if (mFaceButtons[i]->GetValue() != 0)
            mFace = UInt16(mFace | (1u << i));
    // Turning off the last face button leaves 0 and so switches plain on.
    SetButton(mPlain, mFace == 0);
}

void CTextStyleGroupView::EnableButtons(bool enabled)
{
    // The pointers are null until InitMore has run.
    if (mPlain != nullptr)
        mPlain->SetEnabled(enabled);
    for (LControl* button : mFaceButtons)
        if (button != nullptr)
            button->SetEnabled(enabled);
}

void CTextStyleGroupView::EnableSelf() { EnableButtons(true); }
void CTextStyleGroupView::DisableSelf() { EnableButtons(false); }
