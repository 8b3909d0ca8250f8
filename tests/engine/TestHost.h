// The application as the engine's tests play it: the records of an open set and of the
// preferences, a slide set of its own, and counters of the calls the slide set makes. It is
// the slides' application while it lives. Files are found where they are stored, nowhere else.
#pragma once

#include "engine/CBGMList.h"
#include "engine/CEngineHost.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "engine/CTextStyleList.h"
#include "engine/CTransPlugInManager.h"
#include "engine/PrefRecords.h"
#include "engine/ShowOptions.h"
#include "files/Files.h"
#include "resources/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Only one host is installed at a time: a later one takes over the static pointers, and the
// earlier one is not put back when the later one goes.
class TestHost : public CEngineHost {
public:
    // The members' initialisers have already run here, so mTrack was built before the preferences
    // were filled and before sApp pointed to this host.
    TestHost()
    {
        ::InitPrefs(mPrefs);
        CImageMedia::sApp = this;
        CImageTrans::sApp = this;
    }
    ~TestHost() override
    {
        // The slide set goes first, while the other members still live and sApp has not been
        // cleared, so whatever its slides ask of the application on the way out can still be
        // answered.
        mTrack.reset();
        // Cleared only if it still points here; otherwise a host that was made later would lose
        // its place.
        if (CImageMedia::sApp == this)
            CImageMedia::sApp = nullptr;
        if (CImageTrans::sApp == this)
            CImageTrans::sApp = nullptr;
    }
    // The static pointers hold this object's address, so a copy would not be the installed
    // application.
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    SInt16 GetAppResRef() const override { return mAppResRef; }
    ShowOptions* GetShowOptions() override { return &mShowOptions; }
    MiscPrefRec* GetPrefs() override { return &mPrefs; }
    CTextStyleList* GetTextStyleList() override { return &mTextStyles; }
    CBGMList* GetBGMList() override { return &mBGMList; }
    CImageMedia* GetMasterSlide() const override { return mMasterSlide.get(); }
    CTransPlugInManager* GetTransPlugInManager() const override { return mPlugInManager; }

    OSErr FindImageFile(const FSSpec& stored, FSSpec& found) const override { return FindStored(stored, found); }
    OSErr FindAudioFile(const FSSpec& stored, FSSpec& found) const override { return FindStored(stored, found); }

    // Counts each call, also one that sets the same slide again. The slide is only pointed to, not
    // owned.
    void SetCurMedia(CImageMedia* slide) override
    {
        mCurMedia = slide;
        ++curMediaCalls;
    }
    // Rows count from 1: with the list below, row 2 gives 'dslv', and rows 0 and 14 give 0.
    OSType GetTransListType(SInt32 row) const override
    {
        return row >= 1 && row <= SInt32(transListTypes.size()) ? transListTypes[std::size_t(row - 1)] : 0;
    }
    Boolean AskLoadSetPlugIns(const FSSpec& folder, const std::vector<Str31>& names) override
    {
        setPlugInQuestions.push_back({folder, names});
        // The hook runs after the question is recorded and before the answer is read, so it may
        // change agreeToSetPlugIns as well as the disk. The test is needed because calling an
        // empty std::function throws.
        if (whileAskedAboutSetPlugIns)
            whileAskedAboutSetPlugIns();
        return agreeToSetPlugIns;
    }
    void UpdateMiscControls() override { ++miscUpdates; }
    void BuildSlideFilePopup() override { ++popupBuilds; }
    // Selects the first slide after a sort, or 0 when the set is empty, since slides count from 1.
    void TrackSorted() override { mTrack->SetCurIdx(mTrack->GetMediaCount() > 0 ? 1 : 0); }

    CImageTrack* GetTrack() const override { return mTrack.get(); }
    PicHandle GetMasterSlidePoster() const override { return mMasterSlidePoster.get(); }
    // There is no Chromatone player and no main window here, so engine code run under this host
    // gets nullptr for both.
    CChromatone* GetChromatone() const override { return nullptr; }
    LWindow* GetMainWindow() const override { return nullptr; }
    // The option and score palettes share one pair of counters: hiding both once adds 2 to
    // paletteHides.
    void TempHideOptionPalette() override { ++paletteHides; }
    void TempRestoreOptionPalette() override { ++paletteRestores; }
    void TempHideScorePalette() override { ++paletteHides; }
    void TempRestoreScorePalette() override { ++paletteRestores; }
    void GetWinBound_Slide(WinPosRec& pos) const override { pos = mSlidePalette; }
    void SetWinBound_Slide(const WinPosRec& pos) override { mSlidePalette = pos; }
    void ShowStateChanged(Boolean running) override { showStates.push_back(running); }
    void PreviewPaletteClosed() override { ++previewClosings; }
    Boolean IsQuitting() const override { return false; }
    CImageMedia* GetCurMedia() const { return mCurMedia; }
    void SetMasterSlide(std::unique_ptr<CImageMedia> slide)
    {
        // The parameter is empty after the move, so the poster has to be asked of mMasterSlide. A
        // null slide clears the old poster as well.
        mMasterSlide = std::move(slide);
        mMasterSlidePoster.reset(mMasterSlide != nullptr ? mMasterSlide->GetPoster() : nullptr);
    }
    // Replaces the slide set (a test's own kind of slide set).
    void SetTrack(std::unique_ptr<CImageTrack> track) { mTrack = std::move(track); }
    // nullptr: no plug-in manager, as before the application has loaded its plug-ins.
    void SetTransPlugInManager(CTransPlugInManager* manager) { mPlugInManager = manager; }

    // The transition list's types by row: the built-in table's order.
    std::vector<OSType> transListTypes = {'xxxx', 'dslv', 'slid', 'xplo', 'mplo', 'smpt', 'smp2',
                                          'smp3', 'smp4', 'zoom', 'hslb', 'brco', kEffectRandom};
    struct SetPlugInQuestion {
        FSSpec folder;
        std::vector<Str31> names;
    };
    std::vector<SetPlugInQuestion> setPlugInQuestions;
    Boolean agreeToSetPlugIns = false;
    // What happens on the disk while the question is open.
    std::function<void()> whileAskedAboutSetPlugIns;

    // The host does not set these counters back, so calls made while a test prepares its slides
    // count too; a test can zero them or compare with an earlier value.
    int curMediaCalls = 0;
    int miscUpdates = 0;
    int popupBuilds = 0;
    int paletteHides = 0;
    int paletteRestores = 0;
    int previewClosings = 0;
    std::vector<bool> showStates;

private:
    // On failure the caller gets an empty spec along with the error, not a half-filled one. stored
    // and found must be different objects, because found is cleared before stored is read.
    static OSErr FindStored(const FSSpec& stored, FSSpec& found)
    {
        found = FSSpec();
        if (stored.name.IsEmpty())
            return fnfErr;
        const OSErr err = FSMakeFSSpec(stored.vRefNum, stored.parID, Str255(stored.name), found);
        // FSMakeFSSpec can fill in the spec even when it returns fnfErr for a missing file, so the
        // result is emptied again.
        if (err != noErr)
            found = FSSpec();
        return err;
    }

    // Taken once, when the host is made: the resource file meant as the application's must be
    // current at that moment, and files opened later don't change it.
    SInt16 mAppResRef = CurResFile();
    ShowOptions mShowOptions = ShowOptions::MakeDefault();
    MiscPrefRec mPrefs;
    CTextStyleList mTextStyles;
    CBGMList mBGMList{this};
    std::unique_ptr<CImageMedia> mMasterSlide;
    UniquePicture mMasterSlidePoster;
    WinPosRec mSlidePalette;
    CTransPlugInManager mDefaultPlugIns;
    // Points to the host's own manager until a test sets another or nullptr. A test's manager is
    // not owned and must live as long as it is in use here.
    CTransPlugInManager* mPlugInManager = &mDefaultPlugIns;
    CImageMedia* mCurMedia = nullptr;
    // Declared last so that the members above are ready when the slide set is built with this
    // host.
    std::unique_ptr<CImageTrack> mTrack = std::make_unique<CImageTrack>(this);
};
