// Paragraph position queries: caret boxes, hit-tests that give each caret's position back,
// vertical moves, position information, label anchors and rescaling.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// Same face and height as Plain() gives by default, so widths added up from kFont are the widths
// of text laid out with Plain().
const Font kFont(Font::SANSSERIF, 100);

RichCharFormat Plain(int height = 100) {
	RichCharFormat f;
	f.font = Font(Font::SANSSERIF, height);
	return f;
}

// Three lines of mixed fonts at the width of 700 dots.
RichPara Mixed() {
	RichPara p;
	p.format.char_format = Plain();
	p.CatCString("Quick brown ", Plain());
	p.CatCString("foxes jump", Plain(160));
	p.CatCString(" over lazy dogs", Plain(80));
	return p;
}

// The page starts at x = 40, not 0, so a result that left out the page's left edge would fail the
// checks below.
RichLayoutContext Context(int width, int height = 100000) {
	RichLayoutContext rc;
	rc.page = Rect(40, 0, 40 + width, height);
	return rc;
}

} // namespace

TEST(ParaCaret, EveryCaretHitsItsPositionBack) {
	RichPara p = Mixed();
	// Justified lines have widened spaces, so the caret boxes and the hit-test must agree on the
	// stretched widths.
	p.format.align = 4;
	RichPara::Lines pl = p.FormatLines(700);
	ASSERT_GE(pl.GetCount(), 3);
	for(int pos = 0; pos < p.GetLength(); pos++) {
		// Each query gets a fresh context, so nothing one call leaves in it can shift the next.
		RichLayoutContext rc = Context(700);
		RichCaret c = p.GetCaret(pos, rc);
		ASSERT_LT(c.left, c.right) << pos;
		RichLayoutContext hc = Context(700);
		int at = p.PositionAt((c.left + c.right) / 2, PagePos(c.page, (c.top + c.bottom) / 2), hc);
		EXPECT_EQ(at, pos) << pos;
	}
	RichLayoutContext rc = Context(700);
	RichCaret second = p.GetCaret(pl[1].ppos, rc);
	EXPECT_EQ(second.line, 1);
	EXPECT_EQ(second.top, pl[0].GetHeight());
	EXPECT_EQ(second.caretascent, pl.height[pl[1].pos].ascent); // the line's first character
	EXPECT_EQ(second.left, 40 + pl[1].xpos);
}

TEST(ParaCaret, PointsOutsideTheText) {
	RichPara p;
	p.format.char_format = Plain();
	p.CatCString("aaa bbb", Plain());
	// Just wide enough for "aaa ", so the text breaks into "aaa " at positions 0 to 3 and "bbb" at
	// 4 to 6; 7 is the paragraph's end.
	int w = kFont.GetCharWidth('a') * 3 + kFont.GetCharWidth(' ');
	RichLayoutContext rc = Context(w);
	// The hit is the trailing space at 3, not 4, which would already be on the second line.
	EXPECT_EQ(p.PositionAt(100000, PagePos(0, 1), rc), 3); // right of a line ending in a space
	RichLayoutContext below = Context(w);
	EXPECT_EQ(p.PositionAt(100000, PagePos(0, 100000), below), 7); // below: the last line's end
	RichLayoutContext left = Context(w);
	EXPECT_EQ(p.PositionAt(0, PagePos(0, 100000), left), 4);
	RichLayoutContext end = Context(w);
	RichCaret c = p.GetCaret(7, end);
	// At the paragraph's end there is no character to span, so the caret box reaches the right
	// edge of the page.
	EXPECT_EQ(c.right, 40 + w);
	EXPECT_EQ(c.line, 1);
}

TEST(ParaCaret, VerticalMoves) {
	RichPara p = Mixed();
	Rect page(40, 0, 740, 100000);
	RichPara::Lines pl = p.FormatLines(700);
	int n = pl.GetCount();
	// Five dots inside the left edge falls on a line's first character, so each move should land
	// on that line's ppos.
	int x = 40 + 5;
	EXPECT_EQ(p.VertMove(0, x, page, 1), pl[1].ppos);
	EXPECT_EQ(p.VertMove(pl[1].ppos, x, page, -1), 0);
	// A result of -1 means there is no further line that way; as the starting position, -1 means
	// entering from outside.
	EXPECT_EQ(p.VertMove(0, x, page, -1), -1);
	EXPECT_EQ(p.VertMove(pl[n - 1].ppos, x, page, 1), -1);
	EXPECT_EQ(p.VertMove(-1, x, page, -1), pl[n - 1].ppos); // entering from below
	EXPECT_EQ(p.VertMove(-1, x, page, 1), 0);
}

TEST(ParaCaret, PositionInformation) {
	RichPara p;
	p.CatCString("ab", Plain());
	RichObject o("test object", "data");
	p.CatObject(o, Plain(120));
	RichPosInfo info;
	p.FillPosInfo(info, 1);
	EXPECT_EQ(info.chr, 'b');
	p.FillPosInfo(info, 2);
	// An object has no character code, but its own format is still reported.
	EXPECT_EQ(info.chr, -1);
	EXPECT_EQ(info.format.char_format.font.GetHeight(), 120);
	RichPosInfo end;
	p.FillPosInfo(end, 3);
	// Position 3 is the paragraph's length, two letters and one object, and reads as a line feed.
	EXPECT_EQ(end.chr, 10);
}

TEST(ParaCaret, LabelsLandWhereTheFirstLineDoes) {
	RichPara p = Mixed();
	p.format.label = "start";
	RichLayoutContext rc = Context(700, 1000);
	// Only 10 dots remain on page 0, so the label must follow the line to the top of page 1.
	rc.py = PagePos(0, 990); // the first line does not fit here
	Vector<RichIndexEntry> labels;
	p.GatherLabels(labels, rc, 17);
	ASSERT_EQ(labels.GetCount(), 1);
	EXPECT_EQ(labels[0].pos, PagePos(1, 0));
	EXPECT_EQ(labels[0].position, 17);
	EXPECT_EQ(labels[0].text, WString("start"));
}

TEST(ParaCaret, ZoomScalesFormatsAsAbsolutePositions) {
	RichParaFormat f;
	f.ruler = 1;
	f.left_margin = 10;
	f.indent = 5;
	RichTab t;
	t.position = RICHTAB_FROM_RIGHT | 300;
	f.tabs.Add(t);
	f.char_format.font.Height(100);
	// Results round to nearest: 10/3 gives 3 and 5/3 gives 2. In the tab only the distance scales,
	// 300 to 100, and the from-right flag survives.
	f.ApplyZoom(1, 3);
	EXPECT_EQ(f.ruler, 1);
	EXPECT_EQ(f.left_margin, 3);
	EXPECT_EQ(f.indent, 2);
	EXPECT_EQ(f.tabs[0].position, RICHTAB_FROM_RIGHT | 100);
	EXPECT_EQ(f.char_format.font.GetHeight(), 33);
	RichParaFormat g;
	g.ruler = 1;
	g.ApplyZoom(1, 10);
	EXPECT_EQ(g.ruler, 1); // a ruler never vanishes
}
