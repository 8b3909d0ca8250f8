// The slide set of the open set file: the ordered, 1-based list of slides, which it owns,
// and its block of the set file.
#pragma once

#include "engine/CImageMedia.h"
#include "engine/CImageMediaComparator.h"
#include "files/FSSpec.h"

#include <memory>
#include <vector>

class CSlidaraApp;
class LStream;

class CImageTrack {
public:
    // Where reading a set reports its steps (the progress window, when there is one).
    class ProgressListener {
    public:
        virtual ~ProgressListener() = default;
        virtual void Open(SInt32 total, SInt32 titleIndex, Boolean canStop) = 0;
        // The file of slide i (an empty specification for a slide that was dropped).
        virtual void Step(const FSSpec& file, SInt32 i) = 0;
        virtual void Close() = 0;
    };

    // Insertion index that appends.
    static constexpr SInt32 kAtEnd = 0x7FFFFFFF;
    // Title of the progress window while a set is read (string list 201).
    static constexpr SInt32 kReadingTitleIndex = 13;

    explicit CImageTrack(CSlidaraApp* app);
    virtual ~CImageTrack() = default;
    CImageTrack(const CImageTrack&) = delete;
    CImageTrack& operator=(const CImageTrack&) = delete;

    virtual CImageMedia* GetMedia(SInt32 index) const;
    virtual SInt32 GetMediaCount() const { return static_cast<SInt32>(mSlides.size()); }
    virtual void SetApp(CSlidaraApp* app) { mApp = app; }
    // Inserts a slide at a 1-based index; kAtEnd or any index past the end appends.
    virtual void AddMedia(SInt32 at, std::unique_ptr<CImageMedia> slide);
    // Orders the slides by the key (name, size, type, date); slides that tie keep their order.
    virtual void DoSort(SInt16 key);

    // The slide block: the count, then each slide's entry.
    virtual void Save(LStream& stream) const;
    // Reads the slide block of a set of the given version; slides whose files cannot be found
    // are dropped, and a damaged entry ends the block.
    virtual void Read(LStream& stream, UInt32 version, ProgressListener* progress = nullptr);

private:
    [[maybe_unused]] CSlidaraApp* mApp;   // called back by the show and the list editing
    std::vector<std::unique_ptr<CImageMedia>> mSlides;
    CImageMediaComparator mComparator;
};
