// The option palette's list of the recently used sets, newest first, one row each showing
// the set's name and its slide count. The entries are the preferences object's; the view
// shows and edits them in place. A change of the selection enables the panel's buttons for the
// selected entry.
#pragma once

#include "app/CListTableView.h"
#include "app/CSlidaraPref.h"

class CRecentSetsListView : public CListTableView {
public:
    static constexpr ClassIDT class_ID = 'rsVW';
    static constexpr std::size_t kMaxRecentSets = 30;

    explicit CRecentSetsListView(const LLayoutData& data);

    virtual CSlidaraPref::RecentSetsArray* GetRecentSetsAry() const { return mArray; }
    // Shows these entries (the array stays its owner's).
    virtual void SetRecentSetsAry(CSlidaraPref::RecentSetsArray* array);
    virtual SInt32 GetCount() const;
    virtual void UpdateTable();
    // Shows no entries until an array is handed over again.
    virtual void InitAry();
    // The entry at a 1-based index; false when there is no such entry.
    virtual Boolean GetRecentSetsData(SInt32 index, MyRecentSets& entry) const;
    // The selected entry; false when no row is selected.
    virtual Boolean GetCurRecentSetsData(MyRecentSets& entry) const;
    // Puts the entry at the top and selects it, the oldest going beyond 30 entries. An entry
    // named like a listed set ignoring case (whatever its folder) replaces that one, which
    // was saved before: it beeps then when asked to. One without a name is dropped with its
    // alias, the list staying as it is, and beeps when asked to.
    virtual void AddNewRecentSets(MyRecentSets entry, Boolean beep);
    // The selected entry goes; nothing happens without a selection.
    virtual void DeleteCurRecentSets();
    void SelectionChanged() override;

protected:
    void DrawRow(TableIndexT row, const Rect& rowRect) override;

private:
    // The entry of the set of that name ignoring case (whatever its folder), or the end.
    CSlidaraPref::RecentSetsArray::iterator Listed(const Str63& name) const;

    CSlidaraPref::RecentSetsArray* mArray = nullptr;
};
