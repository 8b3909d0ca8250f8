// Reads arbitrary bytes as the preferences file, through CSlidaraPref::ReadSelf with the file's
// resources opened from memory. Whatever the bytes, reading must end with records that pass
// their checks, and what is then written must read back the same.
#include "FuzzSupport.h"

#include "app/CSlidaraPref.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// The preferences object with its resource file kept in a block of memory instead of the
// preferences folder.
class MemoryPrefs : public CSlidaraPref {
public:
    // The base reads the (empty) preferences file of the sandbox once.
    MemoryPrefs() : CSlidaraPref(Str255("Fuzz Preferences"), false) {}

    std::vector<UInt8> mBlock;

    SInt16 OpenOrCreateResourceFork(SInt16 privileges, OSType, OSType, ScriptCode) override
    {
        const SInt16 refNum = OpenResFileInMemory(mBlock, SInt8(privileges));
        if (refNum == -1)
            Throw_(ResError());
        mResourceForkRefNum = refNum;
        return refNum;
    }
};

void RequireSameRecords(const CSlidaraPref& a, const CSlidaraPref& b)
{
    using fuzz::Require;
    Require(a.mJPEGOptions == b.mJPEGOptions);
    Require(a.mMovieOptions == b.mMovieOptions);
    Require(a.mHTMLOptions == b.mHTMLOptions);
    Require(a.mXMLOptions == b.mXMLOptions);
    Require(a.mEncapOptions == b.mEncapOptions);
    Require(a.mHandoutOptions == b.mHandoutOptions);
    Require(a.mPrefs == b.mPrefs);
    Require(a.mRecentSets.size() == b.mRecentSets.size());
    Require(a.mDialogFolders == b.mDialogFolders);
    WinPosRec pa, pb;
    a.GetWinBound_Option(pa);
    b.GetWinBound_Option(pb);
    Require(pa == pb);
    a.GetWinBound_Slide(pa);
    b.GetWinBound_Slide(pb);
    Require(pa == pb);
    a.GetWinBound_Score(pa);
    b.GetWinBound_Score(pb);
    Require(pa == pb);
}

// A set file for the recent sets of the corpus to find.
bool MakeRecentSet()
{
    std::ofstream(fuzz::FilesFolder() / "recent.pset") << "XCSL";
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool recentSetMade = MakeRecentSet();
    (void)recentSetMade;
    static MemoryPrefs prefs;
    static MemoryPrefs again;

    prefs.mBlock.assign(data, data + size);
    prefs.ReadSelf();
    (void)prefs.TakeReadProblem();
    for (const MyRecentSets& entry : prefs.mRecentSets)
        fuzz::Require(!entry.spec.name.IsEmpty());
    if (prefs.WriteSelf() != noErr)
        return 0;
    again.mBlock = prefs.mBlock;
    again.ReadSelf();
    fuzz::Require(again.TakeReadProblem() == noErr);
    RequireSameRecords(prefs, again);
    return 0;
}
