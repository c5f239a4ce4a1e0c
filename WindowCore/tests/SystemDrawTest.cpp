// SystemDraw against GDI itself: the same scene drawn through the target and by direct GDI
// calls into DIB sections must give the same pixels; clip, origin and state handling; the pen
// and brush cache; text at the baseline and rotated.
#include "GdiFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(SystemDraw, FillsAndInverts) {
	DibDC dib(40, 30);
	{
		SystemDraw w(dib.dc);
		// The arguments are x, y, width and height, so this covers columns 5 to 14 and rows 6 to
		// 9. The checks below look at the last pixel inside, (14, 9), and its neighbours outside,
		// (15, 9) and (14, 10).
		w.FillRect(5, 6, 10, 4, Color(255, 0, 0));
		w.FillRect(0, 0, 0, 5, Color(0, 0, 255)); // empty: nothing
		w.FillRect(0, 0, 5, 5, Color());          // Null: nothing
		w.FillRect(20, 20, 5, 5, InvertColor);
	}
	EXPECT_EQ(dib.At(5, 6), Px(255, 0, 0));
	EXPECT_EQ(dib.At(14, 9), Px(255, 0, 0));
	EXPECT_EQ(dib.At(15, 9), Px(255, 255, 255));
	EXPECT_EQ(dib.At(14, 10), Px(255, 255, 255));
	EXPECT_EQ(dib.At(0, 0), Px(255, 255, 255));
	EXPECT_EQ(dib.At(22, 22), Px(0, 0, 0));
	// Right and bottom are exclusive: the box joins the red fill, which starts at (5, 6), with the
	// inverted square, which ends before (25, 25). A pixel touched by either of the two skipped
	// fills would stretch it to (0, 0).
	EXPECT_EQ(dib.Bounds(RGB(255, 255, 255)), Rect(5, 6, 25, 25));
}

TEST(SystemDraw, OneBrushServesRectanglesOfOneColour) {
	DibDC dib(20, 20);
	HGDIOBJ stock = GetCurrentObject(dib.dc, OBJ_BRUSH);
	{
		SystemDraw w(dib.dc);
		w.FillRect(0, 0, 5, 5, Color(1, 2, 3));
		HGDIOBJ first = GetCurrentObject(dib.dc, OBJ_BRUSH);
		w.FillRect(5, 5, 5, 5, Color(1, 2, 3));
		// The same handle means the second fill used the brush still selected from the first.
		EXPECT_EQ(GetCurrentObject(dib.dc, OBJ_BRUSH), first);
		w.FillRect(5, 5, 5, 5, Color(3, 2, 1));
		EXPECT_NE(GetCurrentObject(dib.dc, OBJ_BRUSH), first);
		EXPECT_EQ(GetObjectType(first), 0u); // the first brush was deleted when replaced
	}
	EXPECT_EQ(GetCurrentObject(dib.dc, OBJ_BRUSH), stock); // selected back by the destructor
}

TEST(SystemDraw, ClipOffsetAndPopRestoreBoth) {
	// Both starts matter because GDI tells a DC without a clip region from one with a region.
	// After the pop, GetClipRgn must answer 0 in the first case and 1 in the second.
	for(bool hadRegion : {false, true}) {
		DibDC dib(60, 60);
		if(hadRegion) {
			HRGN r = CreateRectRgn(0, 0, 50, 60);
			SelectClipRgn(dib.dc, r);
			// SelectClipRgn works on a copy, so the region can be deleted at once.
			DeleteObject(r);
		}
		SystemDraw w(dib.dc);
		EXPECT_TRUE(w.PushClipOffset(10, 20, 30, 15));
		EXPECT_EQ(w.GetPaintArea(), Rect(0, 0, 30, 15));
		// The fill is far larger than the clip on each side, so the painted box shows the clip
		// itself: origin (10, 20) plus size 30 by 15 ends at (40, 35).
		w.FillRect(-100, -100, 300, 300, Color(0, 128, 0));
		EXPECT_EQ(dib.Bounds(RGB(255, 255, 255)), Rect(10, 20, 40, 35));
		w.PopState();
		EXPECT_EQ(w.GetStateDepth(), 0);
		// Wiped to white so that the next bounds measure the fill after the pop alone.
		dib.Fill(RGB(255, 255, 255));
		w.FillRect(0, 0, 60, 60, Color(0, 0, 128));
		EXPECT_EQ(dib.Bounds(RGB(255, 255, 255)), hadRegion ? Rect(0, 0, 50, 60) : Rect(0, 0, 60, 60));
		HRGN probe = CreateRectRgn(0, 0, 0, 0);
		EXPECT_EQ(GetClipRgn(dib.dc, probe), hadRegion ? 1 : 0) << hadRegion;
		DeleteObject(probe);
	}
}

TEST(SystemDraw, NestedOffsetsClipsAndExclusions) {
	DibDC dib(100, 100);
	SystemDraw w(dib.dc);
	w.PushOffset(10, 10);
	EXPECT_TRUE(w.PushClip(0, 0, 50, 50));
	// In device pixels the clip is 10 to 60 and this hole 20 to 30, both shifted by the offset of
	// 10. That is why (25, 25) stays white, (59, 59) is the last red pixel and (60, 60) is
	// outside.
	EXPECT_TRUE(w.ExcludeClip(10, 10, 10, 10));
	EXPECT_TRUE(w.IsVisible(0, 0, 5, 5));
	EXPECT_FALSE(w.IsVisible(12, 12, 5, 5));
	EXPECT_FALSE(w.IsVisible(60, 0, 5, 5));
	w.FillRect(0, 0, 100, 100, Color(255, 0, 0));
	EXPECT_EQ(dib.At(10, 10), Px(255, 0, 0));
	EXPECT_EQ(dib.At(25, 25), Px(255, 255, 255)); // excluded
	EXPECT_EQ(dib.At(59, 59), Px(255, 0, 0));
	EXPECT_EQ(dib.At(60, 60), Px(255, 255, 255));
	// IntersectClip and ExcludeClip narrow the current state without pushing one, so the two pops
	// below match PushOffset and PushClip.
	EXPECT_FALSE(w.IntersectClip(70, 70, 5, 5)); // outside: the clip becomes empty
	EXPECT_FALSE(w.ExcludeClip(-1000, -1000, 3000, 3000));
	Rect a = w.GetPaintArea();
	EXPECT_TRUE(a.left >= a.right || a.top >= a.bottom);
	w.PopState();
	w.PopState();
	EXPECT_EQ(w.GetOffset(), Point(0, 0));
}

TEST(SystemDraw, ExcludingTheWholeAreaEmptiesIt) {
	DibDC dib(20, 20);
	SystemDraw w(dib.dc);
	w.PushClip(0, 0, 20, 20);
	EXPECT_FALSE(w.ExcludeClip(0, 0, 20, 20));
	EXPECT_EQ(w.GetPaintArea(), Rect(0, 0, 0, 0));
	// An empty clip must not be mistaken for no clip, which would let this fill blacken the whole
	// bitmap.
	w.FillRect(0, 0, 20, 20, Color(0, 0, 0));
	EXPECT_EQ(dib.Bounds(RGB(255, 255, 255)), Rect());
	w.PopState();
}

TEST(SystemDraw, CapsOfPixelTargets) {
	DibDC dib(4, 4);
	SystemDraw w(dib.dc);
	EXPECT_EQ(w.GetCaps(), 0x18u);
	ScreenDraw s;
	EXPECT_EQ(s.GetCaps(), 0x18u);
	EXPECT_EQ(s.GetPaintArea(), GetVirtualScreenArea());
	EXPECT_EQ(ScreenInfoDraw().GetCaps(), 0x18u);
	EXPECT_EQ(w.GetNativeDpi(), Size(GetDeviceCaps(dib.dc, LOGPIXELSX), GetDeviceCaps(dib.dc, LOGPIXELSY)));
}

// Lines, polylines, arcs, ellipses and polygons drawn by SystemDraw and by GDI directly.
TEST(SystemDraw, PrimitivesDrawAsGdiDoes) {
	// Each case holds one scene twice. The lambdas capture nothing, which lets them convert to
	// plain function pointers.
	struct Case {
		const char *name;
		void (*ours)(SystemDraw& w);
		void (*gdi)(HDC dc);
	};
	static const Case cases[] = {
		{"dashed pen", [](SystemDraw& w) { w.DrawLine(5, 10, 95, 10, -3, Color(0, 0, 255)); },
		 [](HDC dc) {
			 // A pen width of -3 on the target stands for PS_DASH, and -4 in the next case for
			 // PS_DOT. GDI draws such styles with thin pens, hence the width of 0 here.
			 HPEN p = CreatePen(PS_DASH, 0, RGB(0, 0, 255));
			 HGDIOBJ o = SelectObject(dc, p);
			 MoveToEx(dc, 5, 10, NULL);
			 LineTo(dc, 95, 10);
			 // SelectObject returns the object it replaces, so this puts the old pen back and
			 // deletes the new one, which is by then out of the DC.
			 DeleteObject(SelectObject(dc, o));
		 }},
		{"dotted and thick pens",
		 [](SystemDraw& w) {
			 w.DrawLine(5, 20, 95, 20, -4, Color(255, 0, 0));
			 w.DrawLine(5, 30, 95, 60, 5, Color(0, 99, 0));
		 },
		 [](HDC dc) {
			 HPEN p = CreatePen(PS_DOT, 0, RGB(255, 0, 0));
			 HGDIOBJ o = SelectObject(dc, p);
			 MoveToEx(dc, 5, 20, NULL);
			 LineTo(dc, 95, 20);
			 DeleteObject(SelectObject(dc, o));
			 p = CreatePen(PS_SOLID, 5, RGB(0, 99, 0));
			 o = SelectObject(dc, p);
			 MoveToEx(dc, 5, 30, NULL);
			 LineTo(dc, 95, 60);
			 DeleteObject(SelectObject(dc, o));
		 }},
		{"polylines in xor",
		 [](SystemDraw& w) {
			 Point v[] = {{5, 5}, {50, 40}, {90, 5}, {10, 70}, {90, 70}};
			 int counts[] = {3, 2};
			 // Half the scene is black so that the xor is seen over both grounds. The GDI pen is
			 // white because red xor cyan sets each channel to 255.
			 w.FillRect(0, 0, 50, 80, Color(0, 0, 0));
			 w.DrawPolylines(v, 5, counts, 2, 2, Color(255, 0, 0), Color(0, 255, 255));
		 },
		 [](HDC dc) {
			 RECT r = {0, 0, 50, 80};
			 FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
			 POINT v[] = {{5, 5}, {50, 40}, {90, 5}, {10, 70}, {90, 70}};
			 DWORD counts[] = {3, 2};
			 HPEN p = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
			 HGDIOBJ o = SelectObject(dc, p);
			 SetROP2(dc, R2_XORPEN);
			 PolyPolyline(dc, v, counts, 2);
			 SetROP2(dc, R2_COPYPEN);
			 DeleteObject(SelectObject(dc, o));
		 }},
		{"ellipse and arc",
		 [](SystemDraw& w) {
			 w.DrawEllipse(10, 10, 60, 40, Color(200, 100, 0), 3, Color(0, 0, 90));
			 w.DrawArc(Rect(20, 30, 90, 90), Point(90, 60), Point(20, 60), 1, Color(9, 9, 9));
		 },
		 [](HDC dc) {
			 HBRUSH b = CreateSolidBrush(RGB(200, 100, 0));
			 HPEN p = CreatePen(PS_SOLID, 3, RGB(0, 0, 90));
			 HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
			 // Ellipse takes edges where DrawEllipse takes a size: 10 + 60 = 70 and 10 + 40 = 50.
			 Ellipse(dc, 10, 10, 70, 50);
			 // The 1 pixel pen goes in and the 3 pixel pen comes out to be deleted; op still holds
			 // the DC's original pen for the last restore.
			 DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(9, 9, 9))));
			 Arc(dc, 20, 30, 90, 90, 90, 60, 20, 60);
			 DeleteObject(SelectObject(dc, op));
			 DeleteObject(SelectObject(dc, ob));
		 }},
		{"polygon with a hole and an outline",
		 [](SystemDraw& w) {
			 // Both squares run in the same direction, so the inner one is a hole under GDI's
			 // default alternate fill mode; winding mode would fill it.
			 Point v[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {70, 30}, {70, 70}, {30, 70}};
			 int sub[] = {4, 4};
			 w.DrawPolygonWithHoles(v, 8, sub, 2, Color(0, 0, 200), 1, Color(200, 0, 0));
		 },
		 [](HDC dc) {
			 POINT v[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {70, 30}, {70, 70}, {30, 70}};
			 INT sub[] = {4, 4};
			 HBRUSH b = CreateSolidBrush(RGB(0, 0, 200));
			 HPEN p = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
			 HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
			 PolyPolygon(dc, v, sub, 2);
			 DeleteObject(SelectObject(dc, op));
			 DeleteObject(SelectObject(dc, ob));
		 }},
		{"two disjoint polygons without outline",
		 [](SystemDraw& w) {
			 Point v[] = {{5, 5}, {45, 5}, {25, 45}, {55, 55}, {95, 55}, {95, 95}, {55, 95}, {65, 65}, {85, 65}, {75, 85}};
			 int sub[] = {3, 4, 3};
			 // Counts points per separate polygon, while sub counts them per outline: 3 is the
			 // triangle, and 7 is the square of 4 with its hole of 3. The GDI side makes one call
			 // for each.
			 int disjoint[] = {3, 7};
			 w.DrawPolygonsWithHoles(v, 10, sub, 3, disjoint, 2, Color(0, 150, 0));
		 },
		 [](HDC dc) {
			 POINT v[] = {{5, 5}, {45, 5}, {25, 45}, {55, 55}, {95, 55}, {95, 95}, {55, 95}, {65, 65}, {85, 65}, {75, 85}};
			 INT sub[] = {4, 3};
			 HBRUSH b = CreateSolidBrush(RGB(0, 150, 0));
			 HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, GetStockObject(NULL_PEN));
			 Polygon(dc, v, 3);
			 PolyPolygon(dc, v + 3, sub, 2);
			 SelectObject(dc, op);
			 DeleteObject(SelectObject(dc, ob));
		 }},
	};
	for(const Case& c : cases) {
		DibDC ours(100, 100), gdi(100, 100);
		{
			SystemDraw w(ours.dc);
			c.ours(w);
		}
		c.gdi(gdi.dc);
		EXPECT_EQ(ours.Diff(gdi), 0) << c.name;
		// Two blank bitmaps would also be equal, so the scene must have left a mark.
		EXPECT_NE(ours.Bounds(RGB(255, 255, 255)), Rect()) << c.name;
	}
}

TEST(SystemDraw, PatternPaintsTheColourWhereItsBitsAreClear) {
	// Rows top to bottom from the most significant byte; the MSB of a row is its left pixel.
	const uint64 pattern = 0x8142241818244281ull;
	for(bool useXor : {false, true}) {
		DibDC dib(64, 64, RGB(10, 20, 30));
		{
			SystemDraw w(dib.dc);
			Point v[] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
			// With xor, red at a clear bit is 200 xor 255 = 55, and 55 xor the destination's 10
			// gives 61. A null last colour means plain painting, which leaves the destination
			// where bits are set.
			w.DrawPolygon(v, 4, Color(200, 100, 50), 0, Color(), pattern, useXor ? Color(255, 255, 255) : Color());
		}
		int bad = 0;
		for(int y = 4; y < 60; y++)
			for(int x = 4; x < 60; x++) {
				// For y = 4 the shift is 8 * 3 = 24, which brings down the row byte 0x18; x = 4
				// then shifts by 3 and finds a set bit, x = 5 shifts by 2 and finds a clear one.
				bool set = (pattern >> (8 * (7 - y % 8))) >> (7 - x % 8) & 1;
				// Xor: the colour xor white where bits are clear, the DC's background colour
				// (white) where they are set, each xored into the destination.
				RGBA expect = useXor ? set ? Px(10 ^ 255, 20 ^ 255, 30 ^ 255) : Px(10 ^ 200 ^ 255, 20 ^ 100 ^ 255, 30 ^ 50 ^ 255)
				                     : set ? Px(10, 20, 30) : Px(200, 100, 50);
				bad += dib.At(x, y) != expect;
			}
		EXPECT_EQ(bad, 0) << useXor;
	}
}

TEST(SystemDraw, TextSitsOnTheBaselineAndRotatesAroundTheCell) {
	Font font = StdFont().Height(20);
	// Angles are in tenths of a degree: level, straight up and diagonal.
	for(int angle : {0, 900, 450}) {
		DibDC ours(200, 200), gdi(200, 200);
		{
			SystemDraw w(ours.dc);
			w.DoText(60, 70, angle, L"Hig", font, Color(0, 0, 0), 3, nullptr);
		}
		{
			FontLock lock;
			HFONT h = GetCachedHFont(font.Resolved(), angle);
			int ascent = font.Resolved().GetAscent();
			double s, c;
			SinCosDeciDegrees(angle, s, c);
			HGDIOBJ o = SelectObject(gdi.dc, h);
			SetBkMode(gdi.dc, TRANSPARENT);
			SetTextAlign(gdi.dc, TA_BASELINE);
			// DoText is given the cell's corner but GDI the baseline, so the point moves by the
			// ascent turned with the text: straight down at 0, to (60 + ascent, 70) at 900.
			ExtTextOutW(gdi.dc, 60 + RoundToInt(ascent * s), 70 + RoundToInt(ascent * c), 0, NULL, L"Hig", 3, NULL);
			SelectObject(gdi.dc, o);
			if(angle == 900) {
				EXPECT_EQ(RoundToInt(ascent * c), 0);
			}
		}
		EXPECT_EQ(ours.Diff(gdi), 0) << angle;
		Rect b = ours.Bounds(RGB(255, 255, 255));
		EXPECT_FALSE(b == Rect()) << angle;
		if(angle == 0) {
			EXPECT_GE(b.top, 70);
		}
		if(angle == 900) { // the text runs upwards from the cell's corner, right of x by the ascent
			EXPECT_LE(b.bottom, 71);
		}
	}
}

// Wine's GDI, given no advances, places glyphs by unrounded widths: a text would end short of
// its measured width, and one drawn in two pieces would differ from it drawn whole.
TEST(SystemDraw, TextEndsWhereItWasMeasured) {
	for(Font font : {Font(Font::FindFaceName("Tahoma"), 11), Font(Font::SERIF, 15), Font(Font::SANSSERIF, 12)}) {
		DibDC whole(240, 30), pieces(240, 30);
		{
			SystemDraw w(whole.dc);
			w.DrawText(2, 2, 0, L"Hello, World \x0444\x0430\x0439\x043b.txt", -1, font, Color(0, 0, 0));
		}
		{
			SystemDraw w(pieces.dc);
			int x = 2;
			for(const wchar *part : {L"Hello, ", L"World ", L"\x0444\x0430\x0439\x043b.", L"txt"}) {
				w.DrawText(x, 2, 0, part, -1, font, Color(0, 0, 0));
				// Each piece starts where the measured widths of the earlier ones end, so an error
				// of one pixel in measuring or placing shows up in the comparison.
				x += GetTextSize(part, font).cx;
			}
		}
		EXPECT_EQ(whole.Diff(pieces), 0) << font.GetFaceName().Begin() << " " << font.GetHeight();
	}
}

TEST(SystemDraw, TextColourIsSetOnlyWhenItChanges) {
	DibDC dib(60, 30);
	SystemDraw w(dib.dc);
	w.DrawText(0, 0, 0, L"a", 1, StdFont(), Color(255, 0, 0));
	SetTextColor(dib.dc, RGB(0, 0, 255)); // behind the target's back
	w.DrawText(20, 0, 0, L"a", 1, StdFont(), Color(255, 0, 0));
	// Blue survives because the requested red equals the colour the target remembers, so it made
	// no call to set it. The green text below differs and does reach the DC.
	EXPECT_EQ(GetTextColor(dib.dc), RGB(0, 0, 255));
	w.DrawText(40, 0, 0, L"a", 1, StdFont(), Color(0, 255, 0));
	EXPECT_EQ(GetTextColor(dib.dc), RGB(0, 255, 0));
}

TEST(SystemDraw, NativeHandleKeepsTheStateAroundDirectDrawing) {
	DibDC dib(30, 30);
	SystemDraw w(dib.dc);
	w.PushClipOffset(5, 5, 10, 10);
	w.FillRect(0, 0, 1, 1, Color(1, 1, 1));
	HDC h = w.NativeHandle();
	// Taking the handle pushes a state of its own, which ReleaseNativeHandle pops along with the
	// foreign clip and brush.
	EXPECT_EQ(w.GetStateDepth(), 2);
	HRGN r = CreateRectRgn(0, 0, 30, 30);
	SelectClipRgn(h, r);
	DeleteObject(r);
	SelectObject(h, GetStockObject(WHITE_BRUSH));
	w.ReleaseNativeHandle();
	EXPECT_EQ(w.GetStateDepth(), 1);
	w.FillRect(-5, -5, 30, 30, Color(0, 0, 0)); // clipped again to the pushed rectangle
	// This checks the brush as well as the clip: had the white one stayed selected, just the pixel
	// at (5, 5) from the first fill would differ from white.
	EXPECT_EQ(dib.Bounds(RGB(255, 255, 255)), Rect(5, 5, 15, 15));
	w.PopState();
}

TEST(Palette, ColoursMapToTheCubeTheGreysAndTheSystemColours) {
	// Indexes 0 to 215 are a 6 by 6 by 6 cube, red * 36 + green * 6 + blue, and greys follow from
	// 216 at (c + 8) / 16. So 0x20 gives 40 / 16 = 2, index 218, and (26, 77, 250) gives levels 1,
	// 2 and 5, index 53.
	struct Case {
		dword rgb, expect;
	} cases[] = {
		{0x000080, 0x000080},                     // a static system colour passes
		{0xC0DCC0, 0xC0DCC0},
		{0x202020, PALETTEINDEX(216 + 40 / 16)},  // grey
		{0xFFFFFF, 0xFFFFFF},
		{0x7F7F7F, PALETTEINDEX(216 + 135 / 16)},
		{RGB(26, 77, 250), PALETTEINDEX(1 * 36 + 2 * 6 + 5)}, // (c + 25) / 51 per channel
		{RGB(25, 0, 0), PALETTEINDEX(0)},
		{RGB(255, 128, 0), PALETTEINDEX(5 * 36 + 3 * 6 + 0)},
	};
	for(const Case& c : cases)
		EXPECT_EQ(GetPaletteColor(c.rgb), c.expect) << std::hex << c.rgb;
	PALETTEENTRY e[256];
	HPALETTE p = GetColorPalette();
	// The count returned is 234, not the 256 asked for: 216 cube colours, then greys and black.
	// The entries after that are not filled in, so the checks stay below it.
	ASSERT_EQ(GetPaletteEntries(p, 0, 256, e), 234u);
	EXPECT_EQ(p, GetColorPalette());
	auto rgb = [](const PALETTEENTRY& x) { return RGB(x.peRed, x.peGreen, x.peBlue); };
	EXPECT_EQ(rgb(e[1 * 36 + 2 * 6 + 5]), RGB(51, 102, 255));
	EXPECT_EQ(rgb(e[216 + 3]), RGB(48, 48, 48));
	// Greys rise by 16 per entry, but the step at 232 would be 16 * 16 = 256, beyond a byte, so it
	// is 255.
	EXPECT_EQ(rgb(e[232]), RGB(255, 255, 255));
	EXPECT_EQ(rgb(e[233]), RGB(0, 0, 0));
	EXPECT_EQ(e[100].peFlags, PC_NOCOLLAPSE);
	// Holds on a true-colour display; a screen in a 256 colour mode would be palette based.
	EXPECT_FALSE(IsPaletteMode());
}
