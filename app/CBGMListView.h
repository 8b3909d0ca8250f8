// The option palette's list of the set's background music: the audio files in play order,
// one row each, showing the file name. The files are the application's music list; the view
// shows and edits it. A change of the selection refreshes the music panel's buttons.
#pragma once

#include "app/CListTableView.h"
#include "files/FSSpec.h"

class CBGMList;
class LStream;

class CBGMListView : public CListTableView {
public:
    static constexpr ClassIDT class_ID = 'bgVW';

    explicit CBGMListView(const LLayoutData& data);

    // Shows the application's music list.
    void SetApp(CSlidaraApp* app) override;
    virtual CBGMList* GetBGMAry() const { return mList; }
    virtual SInt32 GetCount() const;
    // Empties the list.
    virtual void InitAry();
    // The file at a 1-based index; false when there is no such entry.
    virtual Boolean GetBGMFile(SInt32 index, FSSpec& file) const;
    virtual void UpdateTable();
    // Appends the file (a file may be listed more than once) and selects it.
    virtual void AddNewBGMFile(const FSSpec& file);
    // The selected file goes; nothing happens without a selection.
    virtual void DeleteCurBGM();
    // The selected file moves one place up (down) and stays selected; nothing happens without
    // a selection or at the end of the list it would leave.
    virtual void UpCurBGM();
    virtual void DnCurBGM();
    // The music block of the set file; Read appends what it finds (InitAry empties first).
    virtual void Save(LStream& stream) const;
    virtual void Read(LStream& stream);
    void SelectionChanged() override;

protected:
    void DrawRow(TableIndexT row, const Rect& rowRect) override;

private:
    void MoveCurBGM(SInt32 by);

    CBGMList* mList = nullptr;
};
