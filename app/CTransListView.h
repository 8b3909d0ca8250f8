// The option palette's list of the transitions that can be applied to a slide: the built-in
// effects of the table 'csTR' 128 in the application's resource file, with the loaded
// plug-ins before the table's last record. Each row shows the effect's icon and name. A change
// of the selection refreshes the transition buttons.
#pragma once

#include "app/CListTableView.h"
#include "engine/SlideRecords.h"

#include <vector>

class CTransPlugInManager;

class CTransListView : public CListTableView {
public:
    static constexpr ClassIDT class_ID = 'trVW';
    static constexpr ResType kTableType = 'csTR';
    static constexpr ResIDT kTableID = 128;
    using TransArray = std::vector<ImageTransData>;

    explicit CTransListView(const LLayoutData& data);
    ~CTransListView() override;

    virtual void SetTransPlugInManager(CTransPlugInManager* manager) { mPlugInManager = manager; }
    virtual TransArray* GetTransAry() { return &mTransAry; }
    virtual SInt32 GetCount() const { return SInt32(mTransAry.size()); }
    // Builds the list anew: the table's records but the last, the plug-ins, the last record.
    virtual void InitTransAry();
    // Empties the list with the plug-ins' default option data.
    virtual void DisposeTransAry();
    // A copy of the entry of a 1-based row (with its own copy of the option data); false when
    // there is no such row.
    virtual Boolean GetTransData(SInt32 row, ImageTransData& entry) const;
    // One row per entry, redrawn.
    virtual void UpdateTable();
    // Selects the row of the transition's effect (a plug-in's by its ID), or row 1 when none
    // matches, and scrolls it into view.
    virtual void SelectType(const MyEffectParamsRec& params);
    void SelectionChanged() override;

protected:
    void DrawRow(TableIndexT row, const Rect& rowRect) override;

private:
    void AppendBuiltInTransitions();
    void DrawIcon(const ImageTransData& entry, const Rect& iconRect) const;

    CTransPlugInManager* mPlugInManager = nullptr;
    TransArray mTransAry;
};
