// Read-only styled text: the 'TEXT' and 'styl' resources of one ID (layout key "resID"; 0
// means none), wrapped in the view's width. The view's image grows to the text's height, so
// that a scroller can show all of it.
#pragma once

#include "framework/LView.h"
#include "quickdraw/TextEdit.h"

#include <memory>

class CStyleTextView : public LView {
public:
    static constexpr ClassIDT class_ID = 'stVW';

    explicit CStyleTextView(const LLayoutData& data);

    // Only stores the ID; InitStyleText reads the text.
    virtual void SetResID(SInt16 id) { mTextResID = id; }
    // Reads the text and its styles from the current resource file and lays them out.
    virtual void InitStyleText();
    void DrawSelf() override;

    SInt32 GetTextHeight() const;

private:
    struct TEDeleter {
        void operator()(TERec* te) const { TEDispose(te); }
    };

    SInt16 mTextResID = 0;
    std::unique_ptr<TERec, TEDeleter> mTextEdit;
};
