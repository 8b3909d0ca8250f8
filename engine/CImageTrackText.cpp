// Text continuation: a slide's text part that does not set its own style takes the look (and,
// for heading and subheading, the text) of the nearest earlier slide whose part does.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CTextStyleList.h"

#include <algorithm>
#include <string_view>

namespace {

// Heading and subheading continue whole: a running title.
void TakeLook(const TextStyleHead& from, TextStyleHead& to)
{
    // The copy brings along the source's text and its own-style byte. That byte must go back to 0,
    // or the next UpdateAllTextLayer would take this part for one with its own style and stop
    // continuing it.
    to = from;
    to.ownStyle = 0;
}

// The body keeps its own switch, text and own-style byte.
void TakeLook(const TextStyleBody& from, TextStyleBody& to)
{
    to.bulletsOff = from.bulletsOff;
    to.bulletChar = from.bulletChar;
    to.styleName = from.styleName;
    to.position = from.position;
    to.hOffset = from.hOffset;
    to.vOffset = from.vOffset;
}

// Searches backwards from the slide before index, where 0 stands for the current slide: index 5
// looks at slides 4, 3, 2 and 1, and index 1 at none. The type of the member chosen by the caller
// also selects the matching TakeLook.
template <typename Part>
Boolean FindPrevPart(const CImageTrack& track, CEngineHost* app, SInt32 index, Part TextLayerRec::*member,
                     std::string_view defaultStyle, Part& part)
{
    const SInt32 start = (index == 0 ? track.GetCurIdx() : index) - 1;
    for (SInt32 i = std::min(start, track.GetMediaCount()); i >= 1; --i) {
        const CTextLayer* layer = track.GetMedia(i)->GetTextLayer();
        if (!layer)
            continue;
        const Part& earlier = layer->GetData().*member;
        if (earlier.enabled && earlier.ownStyle) {
            TakeLook(earlier, part);
            return true;
        }
    }
    // With no earlier source, the part gets just the name of the default style, if the list has
    // one. The answer is still false, so a caller must not read false as "part unchanged".
    MyTextStyle style;
    if (app && app->GetTextStyleList()->GetTextStyleByName(Str255(defaultStyle), style))
        part.styleName = style.name;
    return false;
}

} // namespace

Boolean CImageTrack::GetPrevHeadTextStyle(SInt32 index, TextStyleHead& head) const
{
    return FindPrevPart(*this, mApp, index, &TextLayerRec::head, "head", head);
}

Boolean CImageTrack::GetPrevSubTextStyle(SInt32 index, TextStyleSubhead& sub) const
{
    return FindPrevPart(*this, mApp, index, &TextLayerRec::subhead, "subhead", sub);
}

Boolean CImageTrack::GetPrevBodyTextStyle(SInt32 index, TextStyleBody& body) const
{
    return FindPrevPart(*this, mApp, index, &TextLayerRec::body, "body", body);
}

void CImageTrack::UpdateAllTextLayer()
{
    // Sources are parts with their own style, and this loop does not rewrite those, so the result
    // does not depend on the order of the slides.
    for (SInt32 i = 1; i <= GetMediaCount(); ++i) {
        CTextLayer* layer = GetMedia(i)->GetTextLayer();
        if (!layer)
            continue;
        // Works on a copy: unless at least one part found a source, the layer is not touched and
        // the default style names filled in here are dropped.
        TextLayerRec rec = layer->GetData();
        Boolean continued = false;
        if (rec.head.enabled && !rec.head.ownStyle)
            continued |= GetPrevHeadTextStyle(i, rec.head);
        if (rec.subhead.enabled && !rec.subhead.ownStyle)
            continued |= GetPrevSubTextStyle(i, rec.subhead);
        if (rec.body.enabled && !rec.body.ownStyle)
            continued |= GetPrevBodyTextStyle(i, rec.body);
        if (continued)
            layer->SetData(std::move(rec));
    }
}
