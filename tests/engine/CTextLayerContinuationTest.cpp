/*
 * Builds small tracks of slides and checks how a text part that is on but has no style of its own
 * takes over the same part of an earlier slide. The tests append slides through AddSlide, then
 * either ask the track for the source with one of its GetPrev lookups, or run UpdateAllTextLayer
 * and read the stored records back through Layer. Slides count from 1 in the order they were
 * appended, and the update is run again after the order changes.
 */
#include "TrackTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Position, offsets and reserved2 stay as constructed, so a test that compares them sets them
// itself. The same record type serves headings and subheadings.
TextStyleHead Heading(UInt8 enabled, UInt8 ownStyle, const char* text, const char* style = "")
{
    TextStyleHead h;
    h.enabled = enabled;
    h.ownStyle = ownStyle;
    h.text = text;
    h.styleName = style;
    return h;
}

class TextContinuation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first makes these four the only styles. Head, Subhead and Body are the default
        // names the lookups fall back to; Title is none of the defaults, so it shows that a name
        // came from a slide.
        mApp.GetTextStyleList()->Clear();
        for (const char* name : {"Head", "Subhead", "Body", "Title"}) {
            MyTextStyle style;
            style.name = name;
            mApp.GetTextStyleList()->Append(style);
        }
    }

    // Appends a slide, with a text layer when any part of the record is on.
    void AddSlide(TextLayerRec rec = {})
    {
        auto slide = std::make_unique<CImageMedia>(true);
        // Asked before the record is moved from. A record with every part off leaves the slide
        // with no text layer at all.
        if (rec.AnyPartEnabled())
            slide->TextApply(std::move(rec));
        Track().AddMedia(CImageTrack::kAtEnd, std::move(slide));
    }

    CImageTrack& Track() { return *mApp.GetTrack(); }
    // Reads through GetTextLayer without a check, so ask only for slides that were added with a
    // part on.
    const TextLayerRec& Layer(SInt32 i) { return Track().GetMedia(i)->GetTextLayer()->GetData(); }

    TestHost mApp;
};

TEST_F(TextContinuation, AHeadingWithoutItsOwnStyleRunsTheNearestOwnHeading)
{
    TextLayerRec first;
    first.head = Heading(1, 1, "Running title", "Title");
    first.head.position = 4;
    first.head.hOffset = 3;
    first.head.vOffset = -5;
    first.head.reserved2 = 7;
    AddSlide(first);
    AddSlide();                                       // no text layer
    TextLayerRec own;
    own.head = Heading(0, 1, "switched off", "Body");
    // With no part on, AddSlide would give slide 3 no layer, and its switched-off heading would
    // never be put to the test.
    own.subhead = Heading(1, 1, "keeps the layer", "Subhead");
    AddSlide(own);
    TextLayerRec continued;
    continued.head = Heading(1, 0, "mine");
    continued.subhead = Heading(1, 1, "own subheading", "Subhead");
    AddSlide(continued);
    AddSlide(continued);

    // Slide 4 continues itself, and slide 3's heading is off: neither is a source.
    TextStyleHead probe;
    // Going back from slide 5, the search also has to pass slide 2, which has no text layer,
    // before it reaches slide 1.
    ASSERT_TRUE(Track().GetPrevHeadTextStyle(5, probe));
    EXPECT_EQ(probe.text.ToString(), "Running title");

    Track().UpdateAllTextLayer();

    // The heading is taken whole, with text, position, offsets and reserved2. Only ownStyle stays
    // 0, so the slide still counts as continued at the next update.
    TextStyleHead expected = first.head;
    expected.ownStyle = 0;
    EXPECT_EQ(Layer(4).head, expected);
    EXPECT_EQ(Layer(5).head, expected);
    EXPECT_EQ(Layer(4).subhead, continued.subhead);   // parts with their own style stay
    EXPECT_EQ(Layer(1).head, first.head);
}

TEST_F(TextContinuation, AContinuedBodyTakesTheLookAndKeepsItsText)
{
    TextLayerRec first;
    first.body.enabled = 1;
    first.body.ownStyle = 1;
    first.body.bulletsOff = 1;
    first.body.bulletChar = '*';
    first.body.styleName = "Title";
    first.body.position = 8;
    first.body.hOffset = 11;
    first.body.vOffset = 12;
    first.SetBodyText("first body");
    AddSlide(first);
    TextLayerRec second;
    second.body.enabled = 1;
    second.body.ownStyle = 0;
    second.SetBodyText("second body");
    AddSlide(second);

    Track().UpdateAllTextLayer();

    TextStyleBody expected = first.body;
    expected.ownStyle = 0;
    // The body's text is kept in bodyText, apart from the body record, so the record can be taken
    // over whole while the text stays.
    EXPECT_EQ(Layer(2).body, expected);
    EXPECT_EQ(Layer(2).bodyText, "second body");
}

TEST_F(TextContinuation, WithoutAnEarlierSlideOnlyTheDefaultStyleNameIsOffered)
{
    TextLayerRec lonely;
    lonely.head = Heading(1, 0, "mine", "Gone");
    lonely.subhead = Heading(1, 0, "sub", "Gone");
    lonely.body.enabled = 1;
    lonely.body.styleName = "Gone";
    AddSlide(lonely);

    TextStyleHead head = lonely.head;
    // False means that no source was found, yet the argument is still changed: its style name
    // becomes the default for that part.
    EXPECT_FALSE(Track().GetPrevHeadTextStyle(1, head));
    EXPECT_EQ(head.styleName.ToString(), "Head");     // as the list spells it
    EXPECT_EQ(head.text.ToString(), "mine");
    TextStyleSubhead sub = lonely.subhead;
    EXPECT_FALSE(Track().GetPrevSubTextStyle(1, sub));
    EXPECT_EQ(sub.styleName.ToString(), "Subhead");
    TextStyleBody body = lonely.body;
    EXPECT_FALSE(Track().GetPrevBodyTextStyle(1, body));
    EXPECT_EQ(body.styleName.ToString(), "Body");

    // A record that only got default names is not stored.
    Track().UpdateAllTextLayer();
    EXPECT_EQ(Layer(1).head.styleName.ToString(), "Gone");

    // Without a default style in the list the name stays.
    mApp.GetTextStyleList()->Clear();
    // The earlier lookup wrote "Head" into this variable, so it is reset to tell a kept name from
    // an old result.
    head = lonely.head;
    EXPECT_FALSE(Track().GetPrevHeadTextStyle(1, head));
    EXPECT_EQ(head.styleName.ToString(), "Gone");
}

TEST_F(TextContinuation, IndexZeroLooksBeforeTheCurrentSlide)
{
    TextLayerRec early;
    early.subhead = Heading(1, 1, "early", "Title");
    AddSlide(early);
    TextLayerRec late;
    late.subhead = Heading(1, 1, "late", "Title");
    AddSlide(late);
    AddSlide();

    TextStyleSubhead sub;
    // With slide 2 current the search starts at slide 1; with slide 3 current it meets slide 2
    // first.
    Track().SetCurIdx(2);
    ASSERT_TRUE(Track().GetPrevSubTextStyle(0, sub));
    EXPECT_EQ(sub.text.ToString(), "early");
    Track().SetCurIdx(3);
    ASSERT_TRUE(Track().GetPrevSubTextStyle(0, sub));
    EXPECT_EQ(sub.text.ToString(), "late");
    // The source has ownStyle 1, but the lookup hands its copy back with 0.
    EXPECT_EQ(sub.ownStyle, 0);
    // With no current slide there is nothing before it to search.
    Track().SetCurIdx(0);
    EXPECT_FALSE(Track().GetPrevSubTextStyle(0, sub));
}

TEST_F(TextContinuation, ContinuationFollowsTheSlidesNewOrder)
{
    TextLayerRec a;
    a.head = Heading(1, 1, "A", "Title");
    AddSlide(a);
    TextLayerRec b;
    b.head = Heading(1, 1, "B", "Title");
    AddSlide(b);
    TextLayerRec continued;
    continued.head = Heading(1, 0, "");
    AddSlide(continued);

    Track().UpdateAllTextLayer();
    EXPECT_EQ(Layer(3).head.text.ToString(), "B");

    // Slide B moves after the continued slide, which now runs A's heading.
    Track().AddMedia(CImageTrack::kAtEnd, Track().RemoveMedia(2, false));
    // The order is now A, continued, B. The continued slide still holds B's heading from the first
    // update, so this one must replace text that was itself taken over.
    Track().UpdateAllTextLayer();
    EXPECT_EQ(Layer(2).head.text.ToString(), "A");
}

} // namespace
