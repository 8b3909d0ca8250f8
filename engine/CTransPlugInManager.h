// The transition plug-in host: loads the plug-in files of the application's plug-ins folder
// and of an opened set's own plug-ins folder (the latter only after the user agreed to each
// file as it is: a file added or changed later is asked about again), looks up their ten entry points by name, keeps the table of the loaded plug-ins in
// loading order (the application's first), fills the parameter block every entry point
// receives, lists the plug-ins in the transition list and makes the instances that slides'
// transitions own. A plug-in file that cannot be loaded is skipped without an alert: the show's
// log gets a line naming the file and why, as for the other files the program leaves out. A
// plug-in without a usable list icon is loaded all the same and listed without one.
#pragma once

#include "engine/CPlugInConsent.h"
#include "engine/CTransPlugIn.h"
#include "engine/PlugInRecords.h"
#include "engine/SlideRecords.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

#include <memory>
#include <string>
#include <vector>

class CEngineHost;
class GrafPort;

class CTransPlugInManager {
public:
    // The item of string list 201 that names a set's own plug-ins folder.
    static constexpr SInt16 kSetPlugInsFolderItem = 23;
    // The string list of the entry points' names.
    static constexpr SInt16 kEntryPointNamesID = 203;

    // A host with nothing loaded and no application behind it.
    CTransPlugInManager();
    // Loads the plug-ins of the application's folder (none for an empty specification).
    CTransPlugInManager(CEngineHost* app, const FSSpec& plugInsFolder);
    virtual ~CTransPlugInManager();
    CTransPlugInManager(const CTransPlugInManager&) = delete;
    CTransPlugInManager& operator=(const CTransPlugInManager&) = delete;

    // ---- The parameter block.
    virtual PlugInData* GetPlugInData() { return &mData; }
    virtual void SetPlugInData_ShowType(SInt8 type) { mData.ShowType = type; }
    virtual void SetPlugInData_Steps(SInt32 steps) { mData.Steps = steps; }
    virtual void SetPlugInData_GWRect(const Rect& r);
    // The ports lend their pixels until ClearPlugInDataPorts; nullptr lends none.
    virtual void SetPlugInData_SrcA(GrafPort* port) { mData.SrcA = Lend(mPortA, port); }
    virtual void SetPlugInData_SrcASpec(const FSSpec& spec) { StoreSpec(mData.SrcASpec, spec); }
    virtual void SetPlugInData_SrcAType(SInt8 type) { mData.SrcAType = type; }
    virtual void SetPlugInData_SrcB(GrafPort* port) { mData.SrcB = Lend(mPortB, port); }
    virtual void SetPlugInData_SrcBSpec(const FSSpec& spec) { StoreSpec(mData.SrcBSpec, spec); }
    virtual void SetPlugInData_SrcBType(SInt8 type) { mData.SrcBType = type; }
    virtual void SetPlugInData_Dest(GrafPort* port) { mData.Dest = Lend(mPortDest, port); }
    virtual void SetPlugInData_DestType(SInt8 type) { mData.DestType = type; }
    // The block lends no pictures any more (after each effect, before an option dialog).
    virtual void ClearPlugInDataPorts();

    // ---- Loading and unloading.
    virtual void InitPlugIns();
    // Unloads every plug-in.
    virtual void ClearPlugIns();
    // Loads the plug-ins of a set's own folder that the user agreed to, each file as it is now:
    // the files not asked about yet are named in one question first (in this run, a file
    // unchanged since is not asked about again; a refused file is not loaded).
    virtual void InitSetPlugIns(const FSSpec& folder);
    // Takes the set's plug-ins out of the table; each is unloaded once no transition uses it.
    virtual void ClearSetPlugIns();
    // Loads one plug-in file; true when it was added to the table.
    virtual Boolean Add1PlugIn(const FSSpec& file);

    // ---- The loaded plug-ins.
    virtual SInt32 GetCount() const { return SInt32(mTable.size()); }
    virtual SInt32 GetAppCount() const { return mAppCount; }
    // The file of the 1-based entry; false when there is none.
    virtual Boolean GetPlugInFile(SInt32 index, FSSpec& file) const;
    // The 1-based index of the plug-in with that ID; 0 when none is loaded.
    virtual SInt32 FindPlugIn(UInt32 id) const;
    // A new instance of the loaded plug-in with this ID, holding a copy of the option data
    // (none when optionData is nullptr); nullptr when no loaded plug-in has the ID.
    virtual std::unique_ptr<CTransPlugIn> CreatePlugIn(UInt32 id, Handle optionData);
    // Appends one 'cvtp' entry per loaded plug-in, in loading order, to the transition list.
    virtual void AddPlugInsToList(std::vector<ImageTransData>& list);

    // ---- What instances and entry-point callers use.
    void InstanceMade(CTransPlugIn* instance);
    void InstanceGone(CTransPlugIn* instance);
    // The application's resource file becomes current again (after every plug-in call).
    void RestoreHostResFile() const;
    // A block a plug-in handed over, as the program's own (the plug-in's block is freed);
    // nullptr for none or for a block whose size is not believable.
    static UniqueHandle TakePlugInHandle(PlugInHandle data);

protected:
    // Entry 1 with the block and the open resource fork: true when it answers exactly 1.
    virtual Boolean InitPlugIn(PlugInRec& rec);
    virtual void DeinitPlugIn(PlugInRec& rec);
    // Entry 8: the plug-in's default option data; nullptr when it gives none.
    virtual UniqueHandle GetDefData(PlugInRec& rec);

private:
    void LoadFolder(const FSSpec& folder);
    // The folder's plug-in files that would be loaded (valid header, ID not loaded) and that
    // the user has not answered about as they are now.
    std::vector<CPlugInConsent::Seen> UnansweredPlugIns(const FSSpec& folder) const;
    // Asks once about the unanswered files of the folder and remembers the answer for each.
    void AskAboutSetPlugIns(const FSSpec& folder);
    static void Skip(const FSSpec& file, const std::string& reason);
    void Unload(PlugInRec& rec);
    // Closes a plug-in file's fork unless another entry than owner still uses it.
    void CloseFork(SInt16 refNum, const PlugInRec* owner) const;
    void UnloadRetiredWithoutInstances();
    Boolean HasInstances(const PlugInRec& rec) const;
    PlugInPort* Lend(PlugInPort& port, GrafPort* from);
    static void StoreSpec(PlugInFSSpec& out, const FSSpec& spec);

    CEngineHost* mApp = nullptr;
    FSSpec mPlugInsFolder;
    SInt32 mAppCount = 0;
    std::vector<std::unique_ptr<PlugInRec>> mTable;
    // Set plug-ins out of the table whose instances still live.
    std::vector<std::unique_ptr<PlugInRec>> mRetired;
    std::vector<CTransPlugIn*> mInstances;
    CPlugInConsent mSetPlugInConsent;
    // While a set's folder is loaded: a file loads only as the user agreed to it.
    Boolean mLoadingSetPlugIns = false;
    PlugInData mData{};
    PlugInPort mPortA{};
    PlugInPort mPortB{};
    PlugInPort mPortDest{};
};
