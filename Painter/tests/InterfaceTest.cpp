// What the Painter interface and its Draw operations send to an implementation.
#include "RecordingPainter.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

TEST(PainterInterface, DashText) {
	// An odd number of lengths is written twice so that dashes and gaps alternate: 1 2 3 becomes
	// six values. The number after the colon is the start offset, and reading stops at the first
	// thing that is not a number, such as the comma or the x.
	struct Case {
		const char *text;
		const char *want;
	} cases[] = {
		{"3 3", "dash 3 3 : 0"},
		{"5 : 2", "dash 5 5 : 2"},
		{"1 2 3", "dash 1 2 3 1 2 3 : 0"},
		{"4, 1 1", "dash 4 4 : 0"},
		{"", "dash : 0"},
		{"2 x 5", "dash 2 2 : 0"},
	};
	for(const Case& c : cases) {
		RecordingPainter p;
		p.Dash(c.text);
		EXPECT_EQ(p.log, std::string(c.want) + "\n") << c.text;
	}
}

TEST(PainterInterface, Shapes) {
	RecordingPainter p;
	// Doubles and ints choose different overloads. With doubles a negative width is turned round,
	// so the path starts at 10 - 4 = 6 and uses relative lines; with ints the corners keep the
	// given order and are absolute.
	p.RectPath(10.0, 10.0, -4.0, 6.0);
	EXPECT_EQ(p.log, "M 6,10\nL 4,0 r\nL 0,6 r\nL -4,0 r\nZ\n");
	p.log.clear();
	p.RectPath(10, 10, -4, 6);
	EXPECT_EQ(p.log, "M 10,10\nL 6,10\nL 6,16\nL 10,16\nZ\n");
	p.log.clear();
	// Radii above half the size are kept; all four arcs and no close.
	p.RoundedRectangle(0, 0, 10, 10, 8, 8);
	// With radius 8 in a box of 10 the far centres lie at 10 - 8 = 2, so the straight pieces run
	// backwards: the first arc ends at (0, 8) and the line goes to (0, 2).
	EXPECT_EQ(p.log, "M 8,0\nA 8,8 8,8 -1.5708 -1.5708\nL 0,2\nA 8,2 8,8 3.14159 -1.5708\nL 2,10\n"
	                 "A 2,2 8,8 1.5708 -1.5708\nL 10,8\nA 2,8 8,8 0 -1.5708\nL 8,0\n");
	p.log.clear();
	p.Circle(5, 5, 2);
	EXPECT_EQ(p.log, "M 7,5\nA 5,5 2,2 0 6.28319\nZ\n");
}

TEST(PainterInterface, TextAdvancesAndLines) {
	RecordingPainter p;
	p.Text(3, 4, L"", StdFont(), 0);
	EXPECT_EQ(p.log, "M 0,0\n");

	// Given advances place the characters; a negative total puts the lines left of the start.
	p.log.clear();
	// The second character stands at 100 - 5 = 95. The total is -12, so both lines start at 88 and
	// run 12 to the right.
	double dx[] = {-5, -7};
	Font f = StdFont().Height(16).Underline().Strikeout();
	int a = f.GetAscent(), t = std::max(a / 16, 1);
	p.Text(100, 50, L"ab", f, 2, dx);
	std::string want = "char 100,50 97\ndivide\nchar 95,50 98\ndivide\n";
	want += "M 88," + Num(50 + a + t) + "\nL 12,0 r\nL 0," + Num(t) + " r\nL -12,0 r\nZ\n";
	want += "M 88," + Num(50 + 2 * a / 3) + "\nL 12,0 r\nL 0," + Num(t) + " r\nL -12,0 r\nZ\n";
	EXPECT_EQ(p.log, want);
}

TEST(PainterInterface, TextMeasuresOnALargerFont) {
	struct Case {
		int height, measure;
		double factor;
	} cases[] = {{12, 1200, 0.01}, {60, 600, 0.1}, {500, 500, 1}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.height);
		// DoText calls Painter's own layout by name, which sends the characters one by one to
		// DoCharacter, where their x is kept.
		struct Pos : NilPainter {
			Vector<double> x;
			void DoCharacter(const Pointf& p, int, Font) override { x.Add(p.x); }
			void DoText(const Pointf& p, const wchar *t, Font f, int n, const double *dx) override {
				Painter::DoText(p, t, f, n, dx);
			}
		} p;
		Font f = StdFont().Height(c.height);
		p.Text(0, 0, L"WW", f, 2);
		ASSERT_EQ(p.x.GetCount(), 2);
		// The second W starts one advance after the first: at height 12 that is the width at 1200
		// times 0.01.
		EXPECT_NEAR(p.x[1], Font(f).Height(c.measure).GetCharWidth('W') * c.factor, 1e-9);
	}
}

TEST(DrawOnPainter, PenWidths) {
	struct Case {
		int width;
		const char *want;
	} cases[] = {
		{-6, "push\ncap 2\ndash 9 3 3 3 3 3 : 0\nstroke 1 255\npop\n"},
		{-5, "push\ncap 2\ndash 9 6 3 6 : 0\nstroke 1 255\npop\n"},
		{-4, "push\ncap 2\ndash 3 3 : 0\nstroke 1 255\npop\n"},
		{-3, "push\ncap 2\ndash 18 6 : 0\nstroke 1 255\npop\n"},
		{-2, "push\ncap 2\nstroke 1 255\npop\n"},
		{-1, "push\ncap 2\nstroke 0 255\npop\n"},
		{0, "push\ncap 2\nstroke 1 255\npop\n"},
		{7, "push\ncap 2\nstroke 7 255\npop\n"},
		{-9, "push\ncap 2\nstroke -9 255\npop\n"},
		{INT_NULL, ""},
	};
	for(const Case& c : cases) {
		RecordingPainter p;
		p.DrawLine(1, 2, 3, 4, c.width, Color(255, 0, 0));
		// The path is sent for every width, before the push. A null width ends there, while the
		// others keep their cap and dash between push and pop.
		EXPECT_EQ(p.log, "M 1,2\nL 3,4\n" + std::string(c.want)) << c.width;
	}
	RecordingPainter p;
	p.DrawLine(1, 2, 3, 4, 1, Color());
	EXPECT_EQ(p.log, "M 1,2\nL 3,4\n");
}

TEST(DrawOnPainter, RectanglesClipsAndImages) {
	RecordingPainter p;
	p.FillRect(1, 2, 3, 4, InvertColor);
	EXPECT_EQ(p.log, "M 1,2\nL 4,2\nL 4,6\nL 1,6\nZ\ninvert\nfill 255,255\n");
	p.log.clear();
	p.ExcludeClip(10, 20, 30, 40);
	// Four rectangles that do not overlap surround the hole from (10, 20) to (40, 60): a band
	// above it, then left, right and below. Together they form one clip path.
	EXPECT_EQ(p.log, "M -99999,-99999\nL 99999,-99999\nL 99999,20\nL -99999,20\nZ\n"
	                 "M -99999,20\nL 10,20\nL 10,99999\nL -99999,99999\nZ\n"
	                 "M 40,20\nL 99999,20\nL 99999,99999\nL 40,99999\nZ\n"
	                 "M 10,60\nL 40,60\nL 40,99999\nL 10,99999\nZ\nclip\n");
	p.log.clear();
	p.PushClipOffset(5, 6, 7, 8);
	// The clip comes before the translation, so its rectangle is in the caller's old coordinates,
	// from (5, 6) to (12, 14).
	EXPECT_EQ(p.log, "push\nM 5,6\nL 12,6\nL 12,14\nL 5,14\nZ\nclip\nT 1 0 0 1 5,6\n");

	ImageBuffer ib(4, 4);
	Image img(ib);
	p.log.clear();
	p.DrawImage(10, 10, 8, 8, img, Rect(1, 1, 1, 3));
	EXPECT_EQ(p.log, "");
	// The source's top-left corner lands on (x, y), scaled by the target over the source.
	p.DrawImage(10, 10, 8, 4, img, Rect(2, 2, 4, 4));
	// The 2 x 2 source part is stretched by 4 and 2, so the image's own origin lies at (10 - 2 *
	// 4, 10 - 2 * 2) = (2, 6) and its point (1, 1) at (6, 8). The path cuts off the rest.
	EXPECT_EQ(p.log, "M 10,10\nL 18,10\nL 18,14\nL 10,14\nZ\nfillimage 4x4 2,6 6,8 0\n");
}

TEST(DrawOnPainter, PolygonsWithPatternAndOutline) {
	RecordingPainter p;
	Point v[] = {{0, 0}, {10, 0}, {0, 10}, {20, 20}, {30, 20}, {20, 30}};
	// Each entry counts the vertices of one sub-polygon, taken in order from v.
	int sub[] = {3, 3};
	int disj[] = {1, 1}; // each disjunct polygon is one sub-polygon
	p.DrawPolygonsWithHoles(v, 6, sub, 2, disj, 2, Color(255, 0, 0), 2, Color(0, 0, 255), 0x8000000000000001ull);
	// Each disjunct polygon is filled and outlined before the next one starts, so a later polygon
	// paints over an earlier outline.
	std::string one = "M 0,0\nL 10,0\nL 0,10\nZ\nfillimage 8x8 0,0 1,1 10\npush\ncap 2\nstroke 2 0\npop\n";
	std::string two = "M 20,20\nL 30,20\nL 20,30\nZ\nfillimage 8x8 0,0 1,1 10\npush\ncap 2\nstroke 2 0\npop\n";
	EXPECT_EQ(p.log, one + two);

	// One polygon of two sub-polygons (an outline and a hole) is filled once, and a single
	// polygon gets its vertices (the disjunct count counts sub-polygons, not vertices).
	p.log.clear();
	int holes[] = {2};
	p.DrawPolygonsWithHoles(v, 6, sub, 2, holes, 1, Color(255, 0, 0), 0, Color(), 0);
	EXPECT_EQ(p.log, "M 0,0\nL 10,0\nL 0,10\nZ\nM 20,20\nL 30,20\nL 20,30\nZ\nfill 255,255\n");
	p.log.clear();
	p.DrawPolygon(v, 3, Color(255, 0, 0), 0, Color());
	EXPECT_EQ(p.log, "M 0,0\nL 10,0\nL 0,10\nZ\nfill 255,255\n");

	// The pattern's bit i is pixel i, row by row, least significant bit first.
	struct Grab : NilPainter {
		Image img;
		void DoFillImage(const Image& m, const Xform2D&, dword) override { img = m; }
	} g;
	Point tri[] = {{0, 0}, {10, 0}, {0, 10}};
	// Bits 0, 9 and 63 are set: bit 9 is row 9 / 8 = 1, column 9 % 8 = 1, and bit 63 is the last
	// pixel of the last row.
	g.DrawPolygon(tri, 3, Color(255, 0, 0), 0, Color(), 0x8000000000000201ull);
	ASSERT_EQ(g.img.GetWidth(), 8);
	EXPECT_EQ(g.img[0][0].a, 255);
	EXPECT_EQ(g.img[0][1].a, 0);
	EXPECT_EQ(g.img[1][1].a, 255);
	EXPECT_EQ(g.img[7][7].a, 255);
	EXPECT_EQ(g.img[7][6].a, 0);
}

TEST(DrawOnPainter, ArcsEllipsesAndText) {
	RecordingPainter p;
	// Equal start and end directions make a full turn with decreasing angle.
	p.DrawArc(Rect(0, 0, 20, 10), Point(20, 5), Point(30, 5), 1, Color(0, 0, 0));
	// The two points only give directions from the centre (10, 5); (30, 5) lies outside the
	// ellipse, but both are at angle 0.
	EXPECT_EQ(p.log, "M 20,5\nA 10,5 10,5 0 -6.28319\npush\ncap 2\nstroke 1 0\npop\n");
	p.log.clear();
	p.DrawArc(Rect(0, 0, 20, 10), Point(10, 0), Point(0, 5), 1, Color(0, 0, 0));
	// From straight up, -pi/2, to the left is a quarter turn with decreasing angle.
	EXPECT_EQ(p.log, "M 10,0\nA 10,5 10,5 -1.5708 -1.5708\npush\ncap 2\nstroke 1 0\npop\n");
	p.log.clear();
	p.DrawArc(Rect(0, 0, 0, 10), Point(10, 0), Point(0, 5), 1, Color(0, 0, 0));
	EXPECT_EQ(p.log, "");

	p.DrawEllipse(Rect(0, 0, 10, 20), Color(), INT_NULL);
	EXPECT_EQ(p.log, "M 10,10\nA 5,10 5,10 0 6.28319\nZ\nfill 0,0\n");

	p.log.clear();
	p.DrawText(5, 6, 900, L"a", 1, StdFont(), Color(0, 0, 0));
	// The move to (5, 6) comes before the turn, so the text turns about its own start and the
	// character is placed at (0, 0). Angles are in tenths of a degree, 3600 to a full turn.
	EXPECT_EQ(p.log, "push\nevenodd\nT 1 0 0 1 5,6\nT 0 1 -1 0 0,0\nchar 0,0 97\ndivide\nfill 0,255\npop\n");
	// The rotation turns +x towards -y: counter-clockwise on the screen.
	Xform2D r = Xform2D::Rotation(-900 * 2 * M_PI / 3600);
	EXPECT_NEAR(r.Transform(1, 0).y, -1, 1e-12);
}

TEST(NilPainter, DrawingLeavesNoTraceAndThrowsNothing) {
	NilPainter p;
	p.FillRect(0, 0, 10, 10, Color(255, 0, 0));
	p.DrawTextUtf8(0, 0, "abc", StdFont(), Color(0, 0, 0));
	ImageBuffer ib(2, 2);
	p.DrawImage(0, 0, Image(ib));
	p.Dash("1 2 3");
	// The test passes when the calls above return without throwing; there is no output to compare.
	SUCCEED();
}
