// One plug-in transition on a slide: an instance made by the plug-in manager for a loaded
// plug-in. It keeps the plug-in's option data and calls the plug-in's entry points with the
// manager's parameter block; after every call the application's resource file is current
// again. An instance outlives nothing: when its plug-in is unloaded under it (the manager goes
// first), it is detached and its calls do nothing.
#pragma once

#include "engine/PlugInRecords.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

class CTransPlugInManager;

class CTransPlugIn {
public:
    // Takes over the option data (which may be nullptr). A nullptr manager makes an instance
    // without a plug-in behind it.
    CTransPlugIn(CTransPlugInManager* manager, const PlugInFragRec& frag, UniqueHandle optionData);
    virtual ~CTransPlugIn();
    CTransPlugIn(const CTransPlugIn&) = delete;
    CTransPlugIn& operator=(const CTransPlugIn&) = delete;

    // The option data, lent; nullptr when there is none.
    virtual Handle GetPrefData() const { return mPrefData.get(); }
    // Takes over the option data (nullptr clears it).
    virtual void SetPrefData(UniqueHandle data) { mPrefData = std::move(data); }

    // Entry 3: false when the plug-in refuses (or lacks the entry).
    virtual Boolean BeginEffect();
    // Entry 4.
    virtual Boolean EndEffect();
    // Entry 5 for one step, 1 to the block's step count.
    virtual Boolean RunEffect(SInt32 step);
    // The plug-in's own option dialog (entry 6) over the instance's option data; true when
    // the user accepted it. The new data then replaces the old, which stays when the plug-in
    // gives none.
    virtual Boolean DoOption();
    // Entry 7: the size of the plug-in's option data; 0 without the entry.
    virtual SInt32 GetDataSize();
    // Entry 9: a new copy of the plug-in's current option data; nullptr when it gives none.
    virtual UniqueHandle GetData();
    // Entry 10 with the instance's option data.
    virtual Boolean SetData();

    // The connection of the loaded plug-in it belongs to.
    CFragConnectionID GetConnection() const { return mFrag.connection; }
    // The plug-in was unloaded: the instance keeps its option data and calls nothing more.
    void Detach();

private:
    // Calls the entry with the block; false when there is no such entry.
    template <typename Proc, typename... Args>
    Boolean CallBoolean(PlugInEntryPoint entry, Args... args);
    void AfterCall();

    CTransPlugInManager* mManager;
    PlugInFragRec mFrag;
    UniqueHandle mPrefData;
};
