// Displays painted into a recording target: positions, clipping with the "threedots" sign,
// AttrText attributes, the colour, size-text, icon and image displays, DisplayedValue.
#include "DrawFixtures.h"
#include "SpyDraw.h"

using namespace Qel;
using namespace QelTest;

namespace {

const Color ink(10, 20, 30), paper(250, 240, 230), blue(0, 0, 255);

// Builds the same string that SpyDraw records for a fill, so expected and recorded calls compare
// as plain text.
std::string Fill(const Rect& r, Color c)
{
	return "FillRect " + SpyDraw::R(r) + " " + SpyDraw::C(c);
}

// Measures with the font actually in use, so expected positions are computed and do not depend on
// the metrics of one machine's font.
Size TextSize(const char *text, Font font = StdFont())
{
	return GetMultiLineTextSize(WString(text), font);
}

} // namespace

TEST(Display, StandardTextPositions) {
	Rect r(10, 20, 210, 60);
	Size tsz = TextSize("abc");
	AttrText right(Value("abc"));
	right.align = 2;
	// The cell is 200 wide and 40 high from (10, 20): right alignment ends the text at 210,
	// centring starts it at 10 plus half of the free width.
	struct { const Display& d; Value q; int x; } cases[] = {
		{StdDisplay(), "abc", 10},
		{StdRightDisplay(), "abc", 210 - tsz.cx},
		{StdCenterDisplay(), "abc", 10 + (200 - tsz.cx) / 2},
		{StdDisplay(), right, 210 - tsz.cx},                  // the attribute wins
		{StdCenterDisplay(), AttrText(Value("abc")), 10 + (200 - tsz.cx) / 2}, // Null follows
	};
	for(auto& c : cases) {
		SpyDraw w;
		c.d.Paint(w, r, c.q, ink, paper, 0);
		ASSERT_EQ(w.texts.size(), 1u);
		EXPECT_EQ(w.texts[0].text, L"abc");
		EXPECT_EQ(w.texts[0].x, c.x);
		EXPECT_EQ(w.texts[0].y, 20 + (40 - tsz.cy) / 2);
		EXPECT_EQ(w.texts[0].ink, ink);
		// Exactly one fill, covering the whole cell: the paper is not painted twice or only behind
		// the text.
		EXPECT_EQ(w.Fills(), (std::vector<std::string>{Fill(r, paper)}));
	}
	// Other values go through the standard converter's text.
	SpyDraw n;
	StdDisplay().Paint(n, r, 5, ink, paper, 0);
	ASSERT_EQ(n.texts.size(), 1u);
	EXPECT_EQ(n.texts[0].text, L"5");
	SpyDraw wide;
	StdDisplay().Paint(wide, r, WString("wide"), ink, paper, 0);
	EXPECT_EQ(wide.texts.at(0).text, L"wide");
	EXPECT_EQ(StdDisplay().GetStdSize("abc"), tsz);
	// A text has no proportions to keep, so the requested size comes back unchanged.
	EXPECT_EQ(StdDisplay().RatioSize("abc", 3, 4), Size(3, 4));
}

TEST(Display, TallTextsStartAtTheTop) {
	int line = TextSize("x").cy;
	// The limit is a ratio of text height to cell height. Two lines in 8/5 of a line are 2 / 1.6 =
	// 1.25, still centred; three lines in two are 1.5, beyond 4/3, and start at the top so that
	// the first line stays readable.
	struct { const char *text; int height; bool top; } cases[] = {
		{"x", line * 2, false},             // centred
		{"x\nx", line * 8 / 5, false},     // taller than the cell, below 4/3: centred above the top
		{"x\nx\nx", line * 2, true},        // 3 lines in 2: from the top
	};
	for(auto& c : cases) {
		SpyDraw w;
		Rect r(0, 100, 300, 100 + c.height);
		StdDisplay().Paint(w, r, c.text, ink, paper, 0);
		int th = TextSize(c.text).cy;
		ASSERT_FALSE(w.texts.empty());
		// In the second case the offset is negative: with a line of 20 the cell is 32 and the text
		// 40, so the text starts at 100 - 4 = 96.
		EXPECT_EQ(w.texts[0].y, c.top ? 100 : 100 + (c.height - th) / 2) << c.text;
	}
}

TEST(Display, ClippedTextEndsInThreeDots) {
	String text;
	// Grows the text to at least 140 pixels, so it overflows the 100 pixel cell below with
	// whichever font is in use.
	while(TextSize(text).cx < 140)
		text.Cat("m");
	Image dots = DrawImg::threedots();
	Size dsz = dots.GetSize();
	ASSERT_GT(dsz.cx, 0);
	SpyDraw w;
	Rect r(5, 7, 105, 27);
	StdDisplay().Paint(w, r, text, ink, paper, 0);
	Size tsz = TextSize(text);
	int y = 7 + (20 - tsz.cy) / 2;
	// The clip ends where the sign begins, so no letter can show through under the dots.
	auto clip = std::find(w.calls.begin(), w.calls.end(), "PushClip " + SpyDraw::R(Rect(5, 7, 105 - dsz.cx, 27)));
	ASSERT_NE(clip, w.calls.end());
	auto text0 = std::find(clip, w.calls.end(), "Text");
	auto pop = std::find(clip, w.calls.end(), "PopState");
	// The text must be drawn while the clip is in force. A missing Text call also fails here,
	// since find then returns the end, which is not before pop.
	EXPECT_LT(text0, pop);
	std::vector<ImageCall> images = w.Images("image");
	ASSERT_EQ(images.size(), 1u);
	EXPECT_EQ(images[0].x, 105 - dsz.cx);
	EXPECT_EQ(images[0].y, y + StdFont().GetAscent() - dsz.cy); // on the base line
	EXPECT_EQ(images[0].color, ink);
	EXPECT_TRUE(images[0].img.IsSame(dots));
	// Fitting exactly needs no sign.
	SpyDraw fit;
	// The cell is exactly as wide as the text, which must still count as fitting.
	StdDisplay().Paint(fit, Rect(0, 0, tsz.cx, 20), text, ink, paper, 0);
	EXPECT_TRUE(fit.Images("image").empty());
}

TEST(Display, AttrTextInkPaperAndImage) {
	Rect r(0, 0, 100, 20);
	AttrText a(Value("t"));
	a.normalpaper = blue;
	a.normalink = Color(1, 1, 1);
	// normalpaper and normalink replace the caller's colours at styles 0 and 2; at 1, 4 and 8 the
	// caller's ink and paper stay.
	struct { dword style; Color fill, ink; } cases[] = {
		{0, blue, Color(1, 1, 1)}, {4, paper, ink}, {1, paper, ink}, {8, paper, ink}, {2, blue, Color(1, 1, 1)},
	};
	for(auto& c : cases) {
		SpyDraw w;
		StdDisplay().Paint(w, r, a, ink, paper, c.style);
		EXPECT_EQ(w.Fills(), (std::vector<std::string>{Fill(r, c.fill)})) << c.style;
		ASSERT_EQ(w.texts.size(), 1u);
		EXPECT_EQ(w.texts[0].ink, c.ink) << c.style;
	}
	AttrText b(Value("t"));
	b.paper = Color(9, 9, 9);
	b.ink = Color(8, 8, 8);
	b.normalpaper = blue;
	b.font = StdFont().Bold();
	// At style 0 normalpaper wins over paper; at style 4 paper applies and wins over the caller's.
	// The ink applies both times, as no normalink is set.
	for(dword style : {0u, 4u}) {
		SpyDraw w;
		StdDisplay().Paint(w, r, b, ink, paper, style);
		EXPECT_EQ(w.Fills(), (std::vector<std::string>{Fill(r, style ? Color(9, 9, 9) : blue)}));
		EXPECT_EQ(w.texts.at(0).ink, Color(8, 8, 8));
		EXPECT_TRUE(w.texts.at(0).font.GetFlags() & Font::BOLD); // the target gets it resolved
	}
	AttrText img(Value("t"));
	img.img = MakeImage(6, 30, RandomPixels(180, 1));
	img.imgspc = 3;
	SpyDraw w;
	// The image is centred on its own: 10 + (40 - 30) / 2 = 15. The text follows at 10 + 6 + 3 =
	// 19, after the image width and the spacing.
	StdDisplay().Paint(w, Rect(10, 10, 110, 50), img, ink, paper, 0);
	std::vector<ImageCall> images = w.Images("image");
	ASSERT_EQ(images.size(), 1u);
	EXPECT_EQ(images[0].x, 10);
	EXPECT_EQ(images[0].y, 15);
	EXPECT_EQ(w.texts.at(0).x, 19);
	Size tsz = TextSize("t");
	EXPECT_EQ(StdDisplay().GetStdSize(img), Size(tsz.cx + 9, std::max(tsz.cy, 30)));
	// The image is higher than the cell: it starts at the top.
	SpyDraw low;
	// Centring 30 rows in 10 would start at -10; the top of the image is kept visible instead.
	StdDisplay().Paint(low, Rect(0, 0, 100, 10), img, ink, paper, 0);
	EXPECT_EQ(low.Images("image").at(0).y, 0);
}

TEST(Display, ColorDisplay) {
	Rect r(0, 0, 30, 10);
	SpyDraw w;
	ColorDisplay().Paint(w, r, Color(1, 2, 3), ink, paper, 0);
	// Compares the complete call list: the colour is the only thing drawn, with no paper under it.
	EXPECT_EQ(w.calls, (std::vector<std::string>{Fill(r, Color(1, 2, 3))}));
	ColorDisplayNull named("none");
	SpyDraw n;
	named.Paint(n, r, Color(), ink, paper, 0);
	EXPECT_EQ(n.Fills(), (std::vector<std::string>{Fill(r, paper)}));
	ASSERT_EQ(n.texts.size(), 1u);
	EXPECT_EQ(n.texts[0].text, L"none");
	SpyDraw v;
	// A void Value is treated like a Null colour and also shows the name.
	named.Paint(v, r, Value(), ink, paper, 0);
	EXPECT_EQ(v.texts.size(), 1u);
	SpyDraw e;
	EXPECT_THROW(ColorDisplay().Paint(e, r, 7, ink, paper, 0), ValueTypeError);
}

TEST(Display, SizeTextAndIcon) {
	SpyDraw w;
	// The font height comes from the cell: 24 - 4 = 20 rows give -20. No background is painted, so
	// the caller has to provide it.
	SizeTextDisplay().Paint(w, Rect(3, 4, 50, 24), "Hi", ink, paper, 0);
	EXPECT_TRUE(w.Fills().empty());
	ASSERT_EQ(w.texts.size(), 1u);
	EXPECT_EQ(w.texts[0].text, L"Hi");
	EXPECT_EQ(w.texts[0].font.GetFace(), Font::SANSSERIF);
	EXPECT_EQ(w.texts[0].font.GetFlags(), 0);
	EXPECT_EQ(w.texts[0].font.GetWidth(), 0);
	EXPECT_EQ(w.texts[0].font.GetHeight(), -20);
	EXPECT_EQ(w.texts[0].ink, ink);
	EXPECT_THROW(SizeTextDisplay().Paint(w, Rect(0, 0, 5, 5), 3, ink, paper, 0), ValueTypeError);

	DisplayWithIcon d;
	Image icon = MakeImage(8, 4, RandomPixels(32, 2));
	Rect r(10, 0, 110, 20);
	// Before an icon is set, the inner display gets the whole cell.
	SpyDraw plain;
	d.Paint(plain, r, "x", ink, paper, 0);
	EXPECT_EQ(plain.Fills(), (std::vector<std::string>{Fill(r, paper)}));
	d.SetIcon(icon);
	// The icon's 8 columns and the spacing of 2 move the inner display's left edge from 10 to 20;
	// the icon is centred at (20 - 4) / 2 = 8.
	d.SetSpacing(2);
	d.SetDisplay(StdRightDisplay());
	SpyDraw i;
	d.Paint(i, r, "x", ink, paper, 0);
	std::vector<ImageCall> images = i.Images("image");
	ASSERT_EQ(images.size(), 1u);
	EXPECT_EQ(images[0].x, 10);
	EXPECT_EQ(images[0].y, 8);
	// Paint leaves the icon's strip from 10 to 20 without paper, as the fill starts at 20.
	EXPECT_EQ(i.Fills(), (std::vector<std::string>{Fill(Rect(20, 0, 110, 20), paper)}));
	EXPECT_EQ(i.texts.at(0).x, 110 - TextSize("x").cx);
	Size tsz = TextSize("x");
	EXPECT_EQ(d.GetStdSize("x"), Size(tsz.cx + 10, std::max(tsz.cy, 4)));
	AttrText a(Value("x"));
	a.normalpaper = blue;
	SpyDraw bg;
	// PaintBackground, in contrast, fills the full cell, the icon's strip included, with the
	// value's own paper.
	d.PaintBackground(bg, r, a, ink, paper, 0);
	EXPECT_EQ(bg.calls, (std::vector<std::string>{Fill(r, blue)}));
}

TEST(Display, ImageDisplays) {
	Image img = MakeImage(20, 10, RandomPixels(200, 3));
	Rect r(100, 200, 140, 240);
	// For the 20 x 10 image in a 40 x 40 cell, the first keeps the size and centres it, the second
	// stretches to the cell without keeping proportions, the third doubles it, as the width is the
	// limit.
	struct { const Display& d; Rect at; } cases[] = {
		{CenteredImageDisplay(), Rect(110, 215, 130, 225)},
		{ImageDisplay(), Rect(100, 200, 140, 240)},
		{FittedImageDisplay(), Rect(100, 210, 140, 230)}, // 40 x 20, 10 below the top
	};
	for(auto& c : cases) {
		SpyDraw w;
		c.d.Paint(w, r, img, ink, paper, 0);
		EXPECT_EQ(w.Fills(), (std::vector<std::string>{Fill(r, paper)}));
		std::vector<ImageCall> images = w.Images("image");
		ASSERT_EQ(images.size(), 1u);
		EXPECT_EQ(Rect(images[0].x, images[0].y, images[0].x + images[0].cx, images[0].y + images[0].cy), c.at);
		// The image reaches the target already scaled to the size it is drawn at.
		EXPECT_EQ(images[0].img.GetSize(), c.at.GetSize());
		EXPECT_EQ(c.d.GetStdSize(img), Size(20, 10));
		SpyDraw e;
		c.d.Paint(e, r, Value(), ink, paper, 0);
		EXPECT_EQ(e.calls, (std::vector<std::string>{Fill(r, paper)}));
		EXPECT_THROW(c.d.Paint(e, r, "text", ink, paper, 0), ValueTypeError);
	}
	SpyDraw h;
	CenteredHighlightImageDisplay().Paint(h, r, img, ink, paper, 0);
	std::vector<ImageCall> images = h.Images("image");
	// Four copies in the style's paper colour come first; the image in its own colours is drawn
	// last, so it lies on top of them.
	ASSERT_EQ(images.size(), 5u);
	for(int i = 0; i < 4; i++)
		EXPECT_EQ(images[i].color, StylePaper());
	EXPECT_EQ(images[4].x, 110);
	EXPECT_EQ(images[4].y, 215);
	EXPECT_TRUE(IsNull(images[4].color));
	// Fitted: the height limits, halves taken toward minus infinity.
	SpyDraw f;
	// Height 10 allows a scale of 1, so the width is 20 and the left edge (101 - 20) / 2 = 40.5,
	// taken down to 40.
	FittedImageDisplay().Paint(f, Rect(0, 0, 101, 10), img, ink, paper, 0);
	images = f.Images("image");
	ASSERT_EQ(images.size(), 1u);
	EXPECT_EQ(Rect(images[0].x, images[0].y, images[0].x + images[0].cx, images[0].y + images[0].cy),
	          Rect(40, 0, 60, 10));
	SpyDraw neg;
	// A cell of height 0 fits an image of no rows, and then no image call may be made.
	FittedImageDisplay().Paint(neg, Rect(0, 0, 7, 0), img, ink, paper, 0);
	EXPECT_TRUE(neg.Images("image").empty());
}

TEST(Display, DrawingDisplay) {
	DrawingDraw rec(100, 50);
	rec.FillRect(10, 10, 20, 20, blue);
	Drawing d = rec.FinishDrawing();
	SpyDraw w;
	// The 100 x 50 drawing is halved to fit, so the square from 10 to 30 lands at 5 to 15.
	DrawingDisplay().Paint(w, Rect(0, 0, 50, 25), d, ink, paper, 0);
	EXPECT_EQ(w.Fills(), (std::vector<std::string>{Fill(Rect(5, 5, 15, 15), blue)})); // scaled, no paper
	EXPECT_EQ(DrawingDisplay().GetStdSize(d), Size(100, 50));
	// A 0 asks for that side to follow from the other: 20 * 50 / 100 = 10. With both 0 the
	// drawing's own size is returned.
	EXPECT_EQ(DrawingDisplay().RatioSize(d, 20, 0), Size(20, 10));
	EXPECT_EQ(DrawingDisplay().RatioSize(d, 0, 10), Size(20, 10));
	EXPECT_EQ(DrawingDisplay().RatioSize(d, 0, 0), Size(100, 50));
	DisplayedValue v(DrawingDisplay(), d);
	EXPECT_EQ(v.RatioSize(0, 25), Size(50, 25));
	SpyDraw e;
	DrawingDisplay().Paint(e, Rect(0, 0, 50, 25), Value(), ink, paper, 0); // the empty drawing
	EXPECT_TRUE(e.Fills().empty());
	EXPECT_THROW(DrawingDisplay().Paint(e, Rect(0, 0, 5, 5), "x", ink, paper, 0), ValueTypeError);
}

TEST(Display, DisplayedValue) {
	SpyDraw w;
	// Without a display nothing is painted and every size is 0 x 0, even when RatioSize is asked
	// for 5 x 6.
	DisplayedValue none;
	none.Paint(w, Rect(0, 0, 10, 10), ink, paper, 0);
	EXPECT_TRUE(w.calls.empty());
	EXPECT_EQ(none.GetStdSize(), Size(0, 0));
	EXPECT_EQ(none.RatioSize(5, 6), Size(0, 0));
	DisplayedValue c(ColorDisplay(), Color(4, 5, 6));
	// PaintAt takes a position and a size, so 1, 2, 3, 4 is the rectangle from (1, 2) to (4, 6).
	// The same target is used again, so the single recorded call also shows that the empty one
	// drew nothing.
	c.PaintAt(w, 1, 2, 3, 4, ink, paper, 0);
	EXPECT_EQ(w.calls, (std::vector<std::string>{Fill(Rect(1, 2, 4, 6), Color(4, 5, 6))}));
	EXPECT_EQ(c.RatioSize(5, 6), Size(5, 6));
	DisplayedValue t(StdDisplay(), "abc");
	EXPECT_EQ(t.GetStdSize(), TextSize("abc"));
}
