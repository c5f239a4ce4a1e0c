// Frames painted into GDI images and laid out on rectangles: border, field and separator
// frames, the skinnable field-frame colour, frame ctrls at an edge, the active edge, the
// focus rectangle, drop markers, the drag scroll step and field margins.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Paints frames into small images and runs rectangles through their layout, then compares single
// pixels, rows and columns with expected colours and edges. FramePainted, LaidOut and Added each
// wrap one CtrlFrame call, so a test reads as input against result. Pixels a frame leaves alone
// are expected to be White, which is why no colour of the test palette equals it. Skin colours and
// the effects level are shared by the whole program, so a test that depends on them sets them
// before it paints or compares.
const Color White(255, 255, 255);
const Color Shadow(100, 100, 100);
const Color Light(240, 240, 240);
const Color Face(200, 200, 200);
const Color Paper(250, 250, 250);

// The greys all differ, so the colour of one pixel tells which part of a frame painted it. Paper
// is close to White but not equal, which keeps a painted paper ring distinct from untouched
// background.
void PlainColours()
{
	SetStyleShadow(Shadow);
	SetStyleLight(Light);
	SetStyleFace(Face);
	SetStylePaper(Paper);
	SetStyleText(Color(0, 0, 0));
	SetStyleHighlight(Color(0, 0, 200));
}

// The frame gets the whole image as its rectangle, so image coordinates are also frame
// coordinates.
Image FramePainted(CtrlFrame& f, int cx, int cy)
{
	return Painted(cx, cy, [&](Draw& w) { f.FramePaint(w, Rect(0, 0, cx, cy)); });
}

// The rectangle is taken by value: the frame shrinks the copy, and the caller can pass the same
// one to the next frame.
Rect LaidOut(CtrlFrame& f, Rect r)
{
	f.FrameLayout(r);
	return r;
}

// Starting from Size(0, 0), the result is exactly what the frame adds.
Size Added(CtrlFrame& f, Size sz)
{
	f.FrameAddSize(sz);
	return sz;
}

} // namespace

TEST(Frames, LayoutAndAddedSize)
{
	struct Case {
		const char *name;
		// A reference, so the calls reach the concrete frame object and not a sliced copy of its
		// base.
		CtrlFrame&  frame;
		Rect        inside;
		Size        added;
	};
	// The sides differ in length, so a frame that mixes up its axes gives a wrong rectangle.
	Rect r(0, 0, 20, 10);
	Case cases[] = {
	    {"null", GetNullFrame(), r, Size(0, 0)},
	    {"inset", InsetBorderFrame(), Rect(2, 2, 18, 8), Size(4, 4)},
	    {"outset", OutsetBorderFrame(), Rect(2, 2, 18, 8), Size(4, 4)},
	    {"thin outset", ThinOutsetBorderFrame(), Rect(1, 1, 19, 9), Size(2, 2)},
	    {"status bar", StatusBarBorderFrame(), Rect(1, 1, 19, 9), Size(2, 2)},
	    {"thin inset", ThinInsetBorderFrame(), Rect(1, 1, 19, 9), Size(2, 2)},
	    {"paper", PaperBorderFrame(), Rect(1, 1, 19, 9), Size(2, 2)},
	    {"menu", MenuBorderFrame(), Rect(2, 2, 18, 8), Size(4, 4)},
	    {"xp field", XPFieldFrame(), Rect(2, 2, 18, 8), Size(4, 4)},
	    {"xp edit field", XPEditFieldFrame(), Rect(1, 1, 19, 9), Size(2, 2)},
	    {"top", TopSeparatorFrame(), Rect(0, 2, 20, 10), Size(0, 2)},
	    {"bottom", BottomSeparatorFrame(), Rect(0, 0, 20, 8), Size(0, 2)},
	    {"left", LeftSeparatorFrame(), Rect(2, 0, 20, 10), Size(2, 0)},
	    {"right", RightSeparatorFrame(), Rect(0, 0, 18, 10), Size(2, 0)},
	};
	// What layout takes off must match what the frame adds to a size. Inset turns 20 x 10 into 16
	// x 6 and adds (4, 4); a separator takes from one side, so top adds (0, 2).
	for(Case& c : cases) {
		EXPECT_EQ(LaidOut(c.frame, r), c.inside) << c.name;
		EXPECT_EQ(Added(c.frame, Size(0, 0)), c.added) << c.name;
		EXPECT_EQ(c.frame.FramePaintMargin(), 0) << c.name;
	}
	// A ctrl narrower than twice the rings keeps its whole rectangle, and nothing is painted.
	EXPECT_EQ(LaidOut(InsetBorderFrame(), Rect(0, 0, 3, 10)), Rect(0, 0, 3, 10));
	// Two rings on each side need 4 pixels and the width is 3. The height of 10 would be enough,
	// so one short axis is sufficient to drop the border.
	Image img = FramePainted(InsetBorderFrame(), 3, 10);
	EXPECT_EQ(Column(img, 0, 0, 9), std::vector<Color>(10, White));
}

TEST(Frames, BorderRings)
{
	SkinScope skin(PlainColours);
	// Sunken: shadow/light outside, black/face inside; right and bottom own the corners.
	Image img = FramePainted(InsetBorderFrame(), 8, 6);
	// In an 8 x 6 image the outer ring runs along x 0 and 7, y 0 and 5. The corners (7, 0) and (0,
	// 5) are Light because the right and bottom sides cover the ends of the shadow sides.
	EXPECT_EQ(At(img, 0, 0), Shadow);
	EXPECT_EQ(At(img, 7, 0), Light);
	EXPECT_EQ(At(img, 0, 5), Light);
	EXPECT_EQ(At(img, 1, 1), Color(0, 0, 0));
	EXPECT_EQ(At(img, 6, 1), Face);
	EXPECT_EQ(At(img, 3, 3), White);
	// Row 2 is the first row below both top rings, so these four pixels show the vertical sides
	// without any corner.
	img = FramePainted(MenuBorderFrame(), 8, 6);
	EXPECT_EQ(At(img, 0, 2), Face);
	EXPECT_EQ(At(img, 7, 2), Color(0, 0, 0));
	EXPECT_EQ(At(img, 1, 2), Light);
	EXPECT_EQ(At(img, 6, 2), Shadow);
}

TEST(Frames, FieldFramesFollowTheSkin)
{
	// Applied directly and not through a scope object, so the last line of the test has to apply
	// an empty skin itself.
	SkinScope::Apply(PlainColours);
	// The first argument repeats the highlight from PlainColours; if that changes, this must
	// change with it.
	Color blend = BlendColors(Color(0, 0, 200), Shadow, 128);
	EXPECT_EQ(GetFieldFrameColor(), blend);
	Image img = FramePainted(XPFieldFrame(), 8, 6);
	// Walking inwards along row 3: the frame colour, the paper ring, then the untouched inside.
	EXPECT_EQ(At(img, 0, 3), blend);
	EXPECT_EQ(At(img, 1, 3), Paper);
	EXPECT_EQ(At(img, 2, 3), White);
	{
		SkinScope skin([] {
			PlainColours();
			SetFieldFrameColor(Color(200, 0, 0));
		});
		// The right side at x 7 and, for the one-pixel edit frame, the bottom side at y 5 are
		// read, since the checks above cover just the left.
		EXPECT_EQ(At(FramePainted(XPFieldFrame(), 8, 6), 7, 3), Color(200, 0, 0));
		EXPECT_EQ(At(FramePainted(XPEditFieldFrame(), 8, 6), 3, 5), Color(200, 0, 0));
	}
	// A skin that leaves it alone gets the blend back.
	SkinScope::Apply(PlainColours);
	EXPECT_EQ(At(FramePainted(XPEditFieldFrame(), 8, 6), 3, 5), blend);
	SkinScope::Apply([] {});
}

TEST(Frames, FieldFrameByEffectsLevel)
{
	// The level is global, so it is put back at the end. The checks are EXPECT and not ASSERT, so
	// a failure still reaches the restore.
	int level = GuiEffectsLevel();
	SetGuiEffectsLevel(1);
	// Addresses are compared: FieldFrame must hand out the shared frame itself, not one that looks
	// like it.
	EXPECT_EQ(&FieldFrame(), &InsetBorderFrame());
	SetGuiEffectsLevel(2);
	EXPECT_EQ(&FieldFrame(), &XPFieldFrame());
	SetGuiEffectsLevel(level);
}

TEST(Frames, Separators)
{
	SkinScope skin(PlainColours);
	Image img = FramePainted(BottomSeparatorFrame(), 6, 5);
	// Both bounds of Column and Row are inclusive, so 2 to 4 gives three pixels: the last free
	// row, then the two of the separator.
	EXPECT_EQ(Column(img, 2, 2, 4), (std::vector<Color>{White, Shadow, Light}));
	img = FramePainted(LeftSeparatorFrame(), 5, 4);
	// Shadow precedes Light from left to right and from top to bottom, whichever side the
	// separator is on; it is not mirrored.
	EXPECT_EQ(Row(img, 1, 0, 2), (std::vector<Color>{Shadow, Light, White}));
	img = FramePainted(RightSeparatorFrame(), 5, 4);
	EXPECT_EQ(Row(img, 1, 2, 4), (std::vector<Color>{White, Shadow, Light}));
	img = FramePainted(TopSeparatorFrame(), 6, 5);
	EXPECT_EQ(Column(img, 2, 0, 2), (std::vector<Color>{Shadow, Light, White}));
	// The top separator paints with two skinnable looks.
	SkinScope red([] { SetTopSeparatorShadowLook(Color(200, 0, 0)); });
	img = FramePainted(TopSeparatorFrame(), 6, 5);
	EXPECT_EQ(At(img, 3, 0), Color(200, 0, 0));
}

TEST(Frames, FrameCtrlsAtAnEdge)
{
	Ctrl c;
	Rect r(0, 0, 100, 50);
	// Each call cuts its strip off r, so the order decides who gets the corners. Left and right go
	// first and take the full height of 50; top and bottom then get only x 10 to 80.
	PlaceFrameAtLeft(r, &c, 10);
	EXPECT_EQ(c.PlacedRect(), Rect(0, 0, 10, 50));
	PlaceFrameAtRight(r, &c, 20);
	EXPECT_EQ(c.PlacedRect(), Rect(80, 0, 100, 50));
	PlaceFrameAtTop(r, &c, 5);
	EXPECT_EQ(c.PlacedRect(), Rect(10, 0, 80, 5));
	PlaceFrameAtBottom(r, &c, 7);
	EXPECT_EQ(c.PlacedRect(), Rect(10, 43, 80, 50));
	EXPECT_EQ(r, Rect(10, 5, 80, 43));
	// A hidden ctrl takes nothing; a null one changes nothing.
	c.Hide();
	PlaceFrameAtBottom(r, &c, 7);
	// The hidden ctrl is still placed, as an empty strip at the current bottom edge, 43.
	EXPECT_EQ(c.PlacedRect(), Rect(10, 43, 80, 43));
	EXPECT_EQ(r, Rect(10, 5, 80, 43));
	PlaceFrameAtLeft(r, nullptr, 9);
	EXPECT_EQ(r, Rect(10, 5, 80, 43));
}

TEST(Frames, ActiveEdge)
{
	// Each look has its own red, so a painted pixel reveals which state was chosen.
	Value looks[4] = {Color(10, 0, 0), Color(20, 0, 0), Color(30, 0, 0), Color(40, 0, 0)};
	ActiveEdgeFrame edge;
	Ctrl c;
	edge.Set(&c, looks, false);
	EXPECT_EQ(edge.GetState(), 0); // no ctrl while inactive
	edge.SetHot(true);
	EXPECT_EQ(edge.GetState(), 0);
	edge.Set(&c, looks, true);
	// The hot flag set while the edge was inactive is kept and counts once it is active.
	EXPECT_EQ(edge.GetState(), 1);
	edge.ForceState(2);
	// A forced state wins over the hot flag, which is still set here.
	EXPECT_EQ(edge.GetState(), 2);
	c.SetEditable(false); // read-only wins over everything
	EXPECT_EQ(edge.GetState(), 3);
	c.SetEditable(true);
	c.Enable(false);
	EXPECT_EQ(edge.GetState(), 3);
	c.Enable();
	// The forced state and the hot flag must both go before the edge is back at state 0.
	edge.ClearForcedState();
	edge.SetHot(false);
	EXPECT_EQ(edge.GetState(), 0);
	// The edge of the state, then the colour edge over it in its ink.
	edge.SetHot(true);
	Image img = FramePainted(edge, 6, 6);
	EXPECT_EQ(At(img, 0, 0), Color(20, 0, 0));
	EXPECT_EQ(At(img, 3, 3), White);
	// The picture is black all over, yet the corner comes out in the ink and the middle stays
	// White: the picture serves as a shape, and its centre is not painted.
	edge.SetColor(PictureOf(3, 3, [](int, int) { return Color(0, 0, 0); }, Point(1, 1)), Color(0, 99, 0));
	img = FramePainted(edge, 6, 6);
	EXPECT_EQ(At(img, 0, 0), Color(0, 99, 0));
	EXPECT_EQ(At(img, 3, 3), White);
	// Margins of look 0; a rectangle too low for the text splits the rest evenly.
	EXPECT_EQ(Added(edge, Size(10, 10)), Size(12, 12));
	int h = GetStdFontSize().cy;
	ASSERT_GT(h, 0);
	// The height left over by the text is shared by top and bottom, up to the margin of 1. With h
	// + 2 each gets 1; with h + 1 the half rounds down to 0; h + 5 stays at 1; h - 4 gives 0, not
	// a negative margin. The sides keep their 1 throughout.
	EXPECT_EQ(LaidOut(edge, Rect(0, 0, 50, h + 2)), Rect(1, 1, 49, h + 1));
	EXPECT_EQ(LaidOut(edge, Rect(0, 0, 50, h + 1)), Rect(1, 0, 49, h + 1));
	EXPECT_EQ(LaidOut(edge, Rect(0, 0, 50, h + 5)), Rect(1, 1, 49, h + 4));
	EXPECT_EQ(LaidOut(edge, Rect(0, 0, 50, h - 4)), Rect(1, 0, 49, h - 4));
	// The result holds four margins, not a position. The look asks for 3 on each side, but 2 spare
	// pixels of height leave 1 above and 1 below.
	EXPECT_EQ(FieldLookMargins(Image(PictureOf(10, 10, [](int, int) { return White; }, Point(3, 3))), Rect(0, 0, 50, h + 2)),
	          Rect(3, 1, 3, 1));
}

TEST(Frames, ActiveEdgeOfAFocusedCtrl)
{
	// A field in an open window: focused it shows look 2, read-only look 3 despite the focus.
	static bool started = [] {
		// Inside the initialiser of a static, so it runs once per process even when the test is
		// repeated.
		InitWindowSystem(GetModuleHandleA(nullptr));
		return true;
	}();
	(void)started;
	// The field is declared after its window and so is destroyed before it.
	Ctrl window, field;
	window.PlaceRect(Rect(40, 40, 240, 140));
	window.OpenPopupOverWindow(nullptr, false, false);
	ProcessEvents();
	ASSERT_TRUE(window.IsWindowOpen());
	window.AppendChild(field);
	field.PlaceRect(Rect(10, 10, 100, 30));
	field.SetWantsFocus();
	Value looks[4] = {Color(10, 0, 0), Color(20, 0, 0), Color(30, 0, 0), Color(40, 0, 0)};
	ActiveEdgeFrame edge;
	edge.Set(&field, looks, true);
	// State 2 depends on real focus, so the test stops here if the field cannot get it.
	ASSERT_TRUE(field.TakeFocus());
	ASSERT_TRUE(field.HasFocus());
	EXPECT_EQ(edge.GetState(), 2);
	edge.SetHot(true);
	EXPECT_EQ(edge.GetState(), 2); // the focus wins over the pointer
	field.SetEditable(false);
	EXPECT_EQ(edge.GetState(), 3);
	window.CloseWindow();
	ProcessEvents();
}

TEST(Frames, FocusRect)
{
	// Dots every other pixel along each side; the last one on an odd width clipped.
	Image img = Painted(7, 5, [](Draw& w) { DrawFocusRect(w, 0, 0, 7, 5, Color(0, 0, 0)); });
	Color k(0, 0, 0);
	// Dots fall on even offsets: 0, 2, 4, 6 across and 0, 2, 4 down, so all four corners are
	// dotted.
	EXPECT_EQ(Row(img, 0, 0, 6), (std::vector<Color>{k, White, k, White, k, White, k}));
	EXPECT_EQ(Row(img, 4, 0, 6), (std::vector<Color>{k, White, k, White, k, White, k}));
	EXPECT_EQ(Column(img, 0, 0, 4), (std::vector<Color>{k, White, k, White, k}));
	EXPECT_EQ(Column(img, 6, 0, 4), (std::vector<Color>{k, White, k, White, k}));
	EXPECT_EQ(At(img, 3, 2), White);
	// At an offset, nothing outside.
	img = Painted(10, 10, [](Draw& w) { DrawFocusRect(w, Rect(2, 2, 6, 6), Color(200, 0, 0)); });
	// Right and bottom are exclusive: the rectangle covers 2 to 5, and x 6 stays clear.
	EXPECT_EQ(At(img, 2, 2), Color(200, 0, 0));
	EXPECT_EQ(At(img, 1, 2), White);
	EXPECT_EQ(At(img, 6, 2), White);
}

TEST(Frames, DropMarkers)
{
	SkinScope skin(PlainColours);
	Color h(0, 0, 200);
	Image img = Painted(12, 8, [](Draw& w) { DrawHorzDropMarker(w, 1, 3, 10); });
	// The marker starts at x 1 and is 10 long, so it ends at x 10.
	EXPECT_EQ(Row(img, 3, 0, 11), (std::vector<Color>{White, h, h, h, h, h, h, h, h, h, h, White}));
	// The end caps taper over three columns, 6, 4 and 2 pixels high, down to a bar on rows 3 and
	// 4. Column 9 equals column 2 because the right cap mirrors the left.
	EXPECT_EQ(Column(img, 1, 0, 7), (std::vector<Color>{White, h, h, h, h, h, h, White}));
	EXPECT_EQ(Column(img, 2, 0, 7), (std::vector<Color>{White, White, h, h, h, h, White, White}));
	EXPECT_EQ(Column(img, 3, 0, 7), (std::vector<Color>{White, White, White, h, h, White, White, White}));
	EXPECT_EQ(Column(img, 9, 0, 7), Column(img, 2, 0, 7));
	img = Painted(8, 12, [](Draw& w) { DrawVertDropMarker(w, 3, 1, 10); });
	EXPECT_EQ(Row(img, 1, 0, 7), (std::vector<Color>{White, h, h, h, h, h, h, White}));
	EXPECT_EQ(Row(img, 2, 0, 7), (std::vector<Color>{White, White, h, h, h, h, White, White}));
	EXPECT_EQ(Row(img, 10, 0, 7), Row(img, 1, 0, 7));
}

TEST(Frames, DragScrollOffset)
{
	Ctrl c;
	c.AnchorLeftTop(0, 0, 300, 60); // bands 16 and 10
	struct Case {
		Point p;
		Point step;
	};
	// The step is the depth into the band, capped at 8. For x 290 the right band starts at 284,
	// giving 6; for (2, 5) the depths 14 and 5 give -8 and -5. A point at (16, 10) is just outside
	// both bands.
	for(Case t : {Case{Point(290, 30), Point(6, 0)}, Case{Point(2, 5), Point(-8, -5)}, Case{Point(150, 30), Point(0, 0)},
	              Case{Point(300, 59), Point(8, 8)}, Case{Point(16, 10), Point(0, 0)}})
		EXPECT_EQ(DragScrollOffset(c, t.p, 8), t.step) << t.p.x << "," << t.p.y;
	// Each axis has its own cap: depth 6 is cut to 3, while depth 8 stays below 100.
	EXPECT_EQ(DragScrollOffset(c, Point(290, 2), Size(3, 100)), Point(3, -8));
	c.SetEditable(false);
	// The same point scrolled by (-8, -5) above; a read-only ctrl does not scroll.
	EXPECT_EQ(DragScrollOffset(c, Point(2, 5), 8), Point(0, 0));
}
