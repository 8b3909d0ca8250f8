// A slide's text layer: heading, subheading and body in named text styles, with the body
// text it owns.
#pragma once

#include "engine/SlideRecords.h"

#include <string>
#include <string_view>

class CEngineHost;
class LStream;

class CTextLayer {
public:
    explicit CTextLayer(CEngineHost* app);
    virtual ~CTextLayer() = default;
    CTextLayer(const CTextLayer&) = delete;
    CTextLayer& operator=(const CTextLayer&) = delete;

    // The record with its body text, lent: valid while the layer lives and is not changed.
    virtual const TextLayerRec& GetData() const { return mRec; }
    // Stores the record; the layer takes over its body text (cut to the body's limit).
    virtual void SetData(TextLayerRec&& rec);

    // Draws the parts that are on into r of the current port, the text scaled by the smaller
    // of sx and sy and the offsets by sx and sy; the port's text state is kept.
    virtual void DrawText(const Rect& r, double sx, double sy) const;

    // The body as drawn with bullets: the bullet (a Mac Roman character, given as UTF-8 to a
    // UTF-8 body) and a space before every line that has text; CRs and empty lines stay.
    static std::string BulletedText(std::string_view body, UInt8 bulletChar);

    // 280 plus the body length.
    virtual SInt32 GetWriteSize() const;
    virtual void Save(LStream& stream) const;
    // Reads a text-layer record of byteCount bytes (at least 280, all of them present); the
    // body is at most what the count leaves after the record.
    virtual void Read(LStream& stream, SInt32 byteCount);

private:
    CEngineHost* mApp;   // the set's text styles, for drawing
    TextLayerRec mRec;
};
