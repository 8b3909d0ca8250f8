// The option palette's list of the set's named text styles, one row each, showing the
// style's name. The styles are the application's style list; the view shows and edits it.
// Names are unique ignoring case. The text-style panel shows the selected style; with none
// selected it keeps what it shows, without a name.
#pragma once

#include "app/CListTableView.h"
#include "engine/SlideRecords.h"

class CTextStyleList;
class LStream;

class CTextStyleListView : public CListTableView {
public:
    static constexpr ClassIDT class_ID = 'tlVW';
    explicit CTextStyleListView(const LLayoutData& data);

    // Shows the application's style list, which starts with the default styles.
    void SetApp(CSlidaraApp* app) override;
    virtual CTextStyleList* GetTextStyleAry() const { return mList; }
    virtual SInt32 GetCount() const;
    virtual void UpdateTable();
    // Empties the list.
    virtual void InitAry();
    // Appends the default styles of the application's resource file; a missing one is skipped.
    virtual void AddDefaultStyles();
    // The style at a 1-based index; false when there is no such style.
    virtual Boolean GetTextStyleData(SInt32 index, MyTextStyle& style) const;
    // The style of that name (ignoring case) and true; otherwise the fallback style and false.
    virtual Boolean GetTextStyleByName(const Str255& name, MyTextStyle& style) const;
    // The selected style; false when no row is selected.
    virtual Boolean GetCurTextStyleData(MyTextStyle& style) const;
    // Replaces the selected style as it is given (its name is not checked).
    virtual void ModifyCurTextStyle(const MyTextStyle& style);
    // Appends the style and selects it; a style without a name, or named like a listed style
    // ignoring case, beeps and changes nothing.
    virtual void AddNewTextStyle(const MyTextStyle& style);
    // The selected style goes; nothing happens without a selection.
    virtual void DeleteCurTextStyle();
    // The text-style block of the set file; Read appends the block's styles (InitAry first).
    virtual void Save(LStream& stream) const;
    virtual void Read(LStream& stream);
    void SelectionChanged() override;

protected:
    void DrawRow(TableIndexT row, const Rect& rowRect) override;

private:
    bool IsListed(const Str31& name) const;

    CTextStyleList* mList = nullptr;
};
