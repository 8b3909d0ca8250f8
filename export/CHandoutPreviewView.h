// The miniature page of the handout settings dialog: header and footer bars and the body's
// pictures and note lines, drawn as outlines in the layout of the options it was handed.
#pragma once

#include "engine/PrefRecords.h"
#include "framework/LView.h"

class CHandoutPreviewView : public LView {
public:
    static constexpr ClassIDT class_ID = 'hdPR';

    explicit CHandoutPreviewView(const LLayoutData& data) : LView(data) {}

    // The dialog refreshes the view after handing it new options.
    void SetOptions(const HandoutOptions& options) { mOptions = options; }
    const HandoutOptions& GetOptions() const { return mOptions; }

    void DrawSelf() override;

protected:
    // A picture's place: framed, with both diagonals.
    virtual void DrawPseudoImage(const Rect& r);
    // Note lines: grey lines 5 pixels apart across the rectangle, the first at its top.
    virtual void DrawPseudoNotes(const Rect& r);

private:
    HandoutOptions mOptions;
};
